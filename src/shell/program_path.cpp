#include "shell/program_path.h"

#include <cstring>

namespace {
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The runtime's arguments a stretch of text makes when split at runs of blanks.
int PiecesOf(const char* text, std::size_t length) {
  int pieces = 0;
  bool inPiece = false;
  for (std::size_t i = 0; i < length; ++i) {
    if (IsBlank(text[i])) {
      inPiece = false;
    } else if (!inPiece) {
      inPiece = true;
      ++pieces;
    }
  }
  return pieces;
}

// True when line starts with path (any case) followed by a blank or its end.
bool StartsWithPath(const char* line, const char* path) {
  const std::size_t n = std::strlen(path);
  if (n == 0) return false;
  for (std::size_t i = 0; i < n; ++i) {
    if (line[i] == '\0' || Lower(line[i]) != Lower(path[i])) return false;
  }
  return line[n] == '\0' || IsBlank(line[n]);
}

bool EndsWithProgramExtension(const char* arg) {
  const std::size_t n = std::strlen(arg);
  if (n < 4) return false;
  const char* ext = arg + n - 4;
  return (Lower(ext[0]) == '.' && Lower(ext[1]) == 's' && Lower(ext[2]) == 'c' && Lower(ext[3]) == 'r') ||
         (Lower(ext[0]) == '.' && Lower(ext[1]) == 'e' && Lower(ext[2]) == 'x' && Lower(ext[3]) == 'e');
}

bool NamesAFolder(const char* arg) {
  return std::strchr(arg, '\\') != nullptr || std::strchr(arg, ':') != nullptr;
}
}  // namespace

int ProgramPathContinuation(const char* rawCommandLine, const char* const* modulePaths,
                            int modulePathCount, int argc, const char* const* argv) {
  if (rawCommandLine == nullptr || argc < 2 || argv == nullptr || argv[0] == nullptr) return 0;
  const char* line = rawCommandLine;
  while (IsBlank(*line)) ++line;
  if (*line == '"') return 0;  // a quoted path is one argument already
  // The most blanks any known form of the path holds wins (a long path over its short one).
  int best = 0;
  for (int i = 0; i < modulePathCount; ++i) {
    const char* path = modulePaths != nullptr ? modulePaths[i] : nullptr;
    if (path == nullptr || !StartsWithPath(line, path)) continue;
    const int extra = PiecesOf(path, std::strlen(path)) - 1;
    if (extra > best) best = extra;
  }
  if (best > 0) return best < argc - 1 ? best : argc - 1;
  if (EndsWithProgramExtension(argv[0]) || !NamesAFolder(argv[0])) return 0;
  for (int j = 1; j < argc; ++j) {
    // Our own long options ("--snapshot C:\out.exe") are never a piece of the path.
    if (argv[j] == nullptr || std::strncmp(argv[j], "--", 2) == 0) return 0;
    if (EndsWithProgramExtension(argv[j])) return j;
  }
  return 0;
}
