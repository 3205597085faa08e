#include "rar2_paths.h"

#include <vector>

std::optional<std::filesystem::path> SafeEntryPath(const std::filesystem::path& dir,
                                                   const std::string& name) {
  if (name.empty() || name[0] == '\\' || name[0] == '/') return std::nullopt;
  if (name.size() >= 2 && name[1] == ':') return std::nullopt;  // C:...
  std::vector<std::string> parts;
  std::string part;
  for (std::size_t i = 0; i <= name.size(); ++i) {
    if (i == name.size() || name[i] == '\\' || name[i] == '/') {
      if (part == "..") return std::nullopt;
      if (!part.empty() && part != ".") parts.push_back(part);
      part.clear();
    } else if (name[i] == '\0') {
      return std::nullopt;
    } else {
      part += name[i];
    }
  }
  if (parts.empty()) return std::nullopt;
  std::filesystem::path p = dir;
  for (const std::string& s : parts) p /= s;
  return p;
}

std::string ArchiveNameFor(const std::string& path) {
  std::string s = path;
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  for (;;) {
    if (s.rfind(".\\", 0) == 0) {
      s.erase(0, 2);
    } else if (s.rfind("..\\", 0) == 0) {
      s.erase(0, 3);
    } else if (!s.empty() && s[0] == '\\') {
      s.erase(0, 1);
    } else {
      break;
    }
  }
  return s;
}
