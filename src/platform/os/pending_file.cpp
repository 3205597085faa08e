#include "platform/os/pending_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {
constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The unfinished file, for the stop-signal handler (which may only unlink a fixed name).
char g_unfinished[PATH_MAX];
struct sigaction g_before[sizeof kStopSignals / sizeof kStopSignals[0]];
bool g_installed[sizeof kStopSignals / sizeof kStopSignals[0]];

extern "C" void RemoveUnfinishedAndStop(int signal) {
  if (g_unfinished[0] != '\0') unlink(g_unfinished);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
  raise(signal);  // ends the process as the signal asked, once this handler returns
}

// Only signals that would end the process at once get the handler: a run that stops in
// order on them finishes (or discards) the file itself.
void WatchStopSignals(const std::string& temp) {
  if (temp.size() >= sizeof g_unfinished) return;
  std::memcpy(g_unfinished, temp.c_str(), temp.size() + 1);
  for (std::size_t i = 0; i < sizeof kStopSignals / sizeof kStopSignals[0]; ++i) {
    struct sigaction now {};
    if (sigaction(kStopSignals[i], nullptr, &now) != 0 || now.sa_handler != SIG_DFL) continue;
    struct sigaction action {};
    action.sa_handler = RemoveUnfinishedAndStop;
    sigemptyset(&action.sa_mask);
    g_installed[i] = sigaction(kStopSignals[i], &action, &g_before[i]) == 0;
  }
}

void UnwatchStopSignals() {
  for (std::size_t i = 0; i < sizeof kStopSignals / sizeof kStopSignals[0]; ++i) {
    if (g_installed[i]) sigaction(kStopSignals[i], &g_before[i], nullptr);
    g_installed[i] = false;
  }
  g_unfinished[0] = '\0';
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool Fail(std::string* why, const std::string& text) {
  if (why != nullptr) *why = text;
  return false;
}

bool RandomToken(std::string* token) {
  unsigned char bytes[8];
  if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return false;
  char text[2 * sizeof bytes + 1];
  for (std::size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
  *token = text;
  return true;
}
}  // namespace

bool CheckNewFile(const std::string& path, std::string* why) {
  if (path.empty()) return Fail(why, std::strerror(ENOENT));
  if (path.size() >= PATH_MAX) return Fail(why, std::strerror(ENAMETOOLONG));
  struct stat info {};
  if (lstat(path.c_str(), &info) == 0) {
    if (S_ISREG(info.st_mode)) {
      // Replaced by a file made beside it: the folder must take one.
      if (faccessat(AT_FDCWD, FolderOf(path).c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
        return Fail(why, std::strerror(errno));
      }
      return true;
    }
    struct stat target {};
    if (stat(path.c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
      return Fail(why, "it is a folder");
    }
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
      return Fail(why, std::strerror(errno));
    }
    return true;
  }
  if (errno != ENOENT) return Fail(why, std::strerror(errno));
  const std::string folder = FolderOf(path);
  struct stat folderInfo {};
  if (stat(folder.c_str(), &folderInfo) != 0 || !S_ISDIR(folderInfo.st_mode)) {
    return Fail(why, "the folder " + folder + " does not exist");
  }
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return Fail(why, std::strerror(errno));
  }
  const long nameMax = pathconf(folder.c_str(), _PC_NAME_MAX);
  if (nameMax > 0 && NameOf(path).size() > static_cast<std::size_t>(nameMax)) {
    return Fail(why, std::strerror(ENAMETOOLONG));
  }
  return true;
}

bool PendingFile::Open(const std::string& path, std::string* why) {
  Discard();
  path_ = path;
  struct stat info {};
  const bool exists = lstat(path.c_str(), &info) == 0;
  if (exists && !S_ISREG(info.st_mode)) return true;  // written in place

  // A short name of its own: the folder may hold names as long as it allows, and no one can
  // have foreseen this one. Mode 0666 less the umask, as any new file gets.
  const std::string folder = FolderOf(path);
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
    std::string token;
    if (!RandomToken(&token)) return Fail(why, std::strerror(errno));
    temp_ = (folder == "/" ? "" : folder) + "/.marwick3d-" + token + ".part";
    fd = open(temp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    const int error = errno;
    temp_.clear();
    return Fail(why, std::strerror(error));
  }
  WatchStopSignals(temp_);
  // The picture it replaces keeps its permissions.
  const bool moded = !exists || fchmod(fd, info.st_mode & 07777) == 0;
  const int error = errno;
  close(fd);
  if (!moded) {
    Discard();
    return Fail(why, std::strerror(error));
  }
  return true;
}

bool PendingFile::Commit(std::string* why) {
  if (temp_.empty()) return true;
  if (rename(temp_.c_str(), path_.c_str()) != 0) {
    const int error = errno;
    Discard();
    return Fail(why, std::strerror(error));
  }
  UnwatchStopSignals();
  temp_.clear();
  return true;
}

void PendingFile::Discard() {
  if (!temp_.empty()) unlink(temp_.c_str());
  UnwatchStopSignals();
  temp_.clear();
}

PendingFile::~PendingFile() { Discard(); }

}  // namespace platform
