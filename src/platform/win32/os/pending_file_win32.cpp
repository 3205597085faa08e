// Windows: the file is made beside its place (CREATE_NEW never opens an existing one) and
// moved over it once whole. A stop signal there ends the process without a handler of ours;
// what is left is the unfinished file under its own name, never a cut picture.
#include <windows.h>

#include <string>

#include "platform/os/pending_file.h"

namespace platform {
namespace {
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string::npos) return ".";
  return path.substr(0, slash + 1 == path.size() ? slash + 1 : slash);
}

bool Fail(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
  return false;
}

std::string SystemReason(DWORD error) {
  char text[256] = {};
  const DWORD length = FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                      nullptr, error, 0, text, sizeof text, nullptr);
  std::string reason(text, length);
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == '.')) {
    reason.pop_back();
  }
  return reason.empty() ? "error " + std::to_string(error) : reason;
}
}  // namespace

bool CheckNewFile(const std::string& path, std::string* why) {
  if (path.empty()) return Fail(why, "no file name");
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES) {
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return Fail(why, "it is a folder");
    return true;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND) {
    return Fail(why, SystemReason(error));
  }
  const std::string folder = FolderOf(path);
  const DWORD folderAttributes = GetFileAttributesA(folder.c_str());
  if (folderAttributes == INVALID_FILE_ATTRIBUTES ||
      (folderAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return Fail(why, "the folder " + folder + " does not exist");
  }
  return true;
}

bool PendingFile::Open(const std::string& path, std::string* why) {
  Discard();
  path_ = path;
  const std::string folder = FolderOf(path);
  for (int attempt = 0; attempt < 8; ++attempt) {
    temp_ = folder + "\\.marwick3d-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount() + static_cast<DWORD>(attempt)) + ".part";
    const HANDLE file = CreateFileA(temp_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
      CloseHandle(file);
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) {
      temp_.clear();
      return Fail(why, SystemReason(error));
    }
  }
  temp_.clear();
  return Fail(why, "no name of its own could be made");
}

bool PendingFile::Commit(std::string* why) {
  if (temp_.empty()) return true;
  if (!MoveFileExA(temp_.c_str(), path_.c_str(), MOVEFILE_REPLACE_EXISTING)) {
    const DWORD error = GetLastError();
    Discard();
    return Fail(why, SystemReason(error));
  }
  temp_.clear();
  return true;
}

void PendingFile::Discard() {
  if (!temp_.empty()) DeleteFileA(temp_.c_str());
  temp_.clear();
}

PendingFile::~PendingFile() { Discard(); }

}  // namespace platform
