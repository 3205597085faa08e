#include "platform/os/saver_pid_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/os/user_files.h"

namespace platform {
namespace {
constexpr std::size_t kMaxFileBytes = 32;  // a process id and a newline

std::string ExecutableOf(const std::string& proc) {
  char path[PATH_MAX];
  const ssize_t length = readlink(proc.c_str(), path, sizeof(path) - 1);
  if (length <= 0) return {};
  std::string name(path, static_cast<std::size_t>(length));
  // A saver whose executable was replaced since it started (a package upgrade) is still ours.
  constexpr std::string_view kGone = " (deleted)";
  if (name.size() > kGone.size() && name.compare(name.size() - kGone.size(), kGone.size(), kGone) == 0) {
    name.resize(name.size() - kGone.size());
  }
  return name;
}

// A display name as part of a file name: "wayland-1", ":0" -> "x11-0", a path's last part.
std::string DisplayTag() {
  if (const char* wayland = std::getenv("WAYLAND_DISPLAY"); wayland != nullptr && *wayland != '\0') {
    std::string name = wayland;
    const std::size_t slash = name.find_last_of('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    return name;
  }
  if (const char* x = std::getenv("DISPLAY"); x != nullptr && *x != '\0') {
    std::string name = std::string("x11-") + x;
    for (char& c : name) {
      if (c == '/' || c == ':') c = '-';
    }
    return name;
  }
  return {};
}

// The runtime folder is the user's alone (the XDG rules make it 0700): nobody else can put
// a file or link there.
bool PrivateFolder(const std::string& folder) {
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == geteuid() &&
         (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The process id the file holds; 0 when there is no file, -1 when it is not one of ours.
pid_t ReadPid(const std::string& path, std::string* why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return 0;
    *why = path + ": " + std::strerror(errno);
    return -1;
  }
  struct stat info {};
  char text[kMaxFileBytes + 1] = {};
  ssize_t got = -1;
  if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == geteuid() &&
      static_cast<std::size_t>(info.st_size) <= kMaxFileBytes) {
    got = read(fd, text, kMaxFileBytes);
  }
  close(fd);
  if (got <= 0) {
    *why = path + " is not a saver's process file";
    return -1;
  }
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || (*end != '\n' && *end != '\0') || pid <= 1 || pid > INT_MAX) {
    *why = path + " does not hold a process id";
    return -1;
  }
  return static_cast<pid_t>(pid);
}
// The process `pid` is this user's run of `executable`.
bool IsSaver(pid_t pid, const std::string& executable) {
  const std::string proc = "/proc/" + std::to_string(pid);
  struct stat info {};
  return stat(proc.c_str(), &info) == 0 && info.st_uid == geteuid() &&
         ExecutableOf(proc + "/exe") == executable;
}
}  // namespace

std::string SaverPidPath() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime == nullptr || runtime[0] != '/' || !PrivateFolder(runtime)) return {};
  const std::string tag = DisplayTag();
  if (tag.empty() || tag == "." || tag == "..") return {};
  return std::string(runtime) + "/marwick3d-saver-" + tag + ".pid";
}

bool WriteSaverPidFile(const std::string& path, std::string* why) {
  // A saver already running here keeps its file: this one is about to give way to it (one
  // saver at a time), and --stop must still find that one.
  std::string unused;
  if (const pid_t running = ReadPid(path, &unused);
      running > 0 && running != getpid() && IsSaver(running, ExecutableOf("/proc/self/exe"))) {
    return true;
  }
  // A new file under an unforeseeable name, renamed into place: nothing planted at the name
  // is ever written through.
  if (!ReplaceUserFile(path, std::to_string(getpid()) + "\n", 0600)) {
    *why = path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void RemoveSaverPidFile(const std::string& path) {
  std::string why;
  if (ReadPid(path, &why) == getpid()) unlink(path.c_str());
}

StopResult StopSaver(const std::string& path, const std::string& executable, std::string* what) {
  const pid_t pid = ReadPid(path, what);
  if (pid == 0) {
    *what = "no saver is running";
    return StopResult::NoneRunning;
  }
  if (pid < 0) return StopResult::Failed;
  // Ours: the process is this user's and runs this executable. A number reused by another
  // program, or a saver that already ended, is left alone.
  if (!IsSaver(pid, executable)) {
    *what = "no saver is running (process " + std::to_string(pid) + " is not one)";
    return StopResult::NoneRunning;
  }
  if (kill(pid, SIGTERM) != 0) {
    *what = "cannot stop the saver (process " + std::to_string(pid) + "): " + std::strerror(errno);
    return StopResult::Failed;
  }
  *what = "stopped the saver (process " + std::to_string(pid) + ")";
  return StopResult::Stopped;
}

int RunStopCommand() {
  const std::string path = SaverPidPath();
  if (path.empty()) {
    std::fprintf(stderr,
                 "marwick3d: --stop needs XDG_RUNTIME_DIR (the user's private runtime folder) and "
                 "a display (WAYLAND_DISPLAY or DISPLAY) to find this session's saver\n");
    return 1;
  }
  std::string what;
  const StopResult result = StopSaver(path, ExecutableOf("/proc/self/exe"), &what);
  if (result == StopResult::Failed) {
    std::fprintf(stderr, "marwick3d: %s\n", what.c_str());
    return 1;
  }
  return 0;
}

}  // namespace platform
