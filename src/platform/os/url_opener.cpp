#include "platform/os/url_opener.h"

#include <gio/gio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
constexpr HINSTANCE kHandedOn = 42;      // any value above 32 means success
constexpr HINSTANCE kFileNotFound = 2;
constexpr HINSTANCE kNoAssociation = 31;

// The full path of `program` on the PATH, or empty.
std::string FindOnPath(const char* program) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return {};
  const char* start = path;
  while (true) {
    const char* end = std::strchr(start, ':');
    const std::size_t length = end != nullptr ? static_cast<std::size_t>(end - start)
                                              : std::strlen(start);
    std::string candidate = length == 0 ? std::string(".") : std::string(start, length);
    candidate += '/';
    candidate += program;
    struct stat info {};
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    if (end == nullptr) return {};
    start = end + 1;
  }
}

// Starts `program url` as a grandchild, so it outlives nothing of ours and leaves no zombie.
bool SpawnDetached(const std::string& program, const char* url) {
  const pid_t child = fork();
  if (child < 0) return false;
  if (child == 0) {
    if (fork() == 0) {
      setsid();
      char* const argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>(url), nullptr};
      execv(program.c_str(), argv);
      _exit(127);
    }
    _exit(0);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}
}  // namespace

HINSTANCE ShellExecuteA(HWND, const char* verb, const char* file, const char*, const char*, int) {
  if (file == nullptr || file[0] == '\0') return kFileNotFound;
  if (verb != nullptr && std::strcmp(verb, "open") != 0) return kNoAssociation;
  // A leading '-' would reach the handler as an option rather than an address.
  if (file[0] == '-') return kFileNotFound;
  const std::string xdgOpen = FindOnPath("xdg-open");
  if (!xdgOpen.empty()) return SpawnDetached(xdgOpen, file) ? kHandedOn : kNoAssociation;
  GError* error = nullptr;
  const gboolean launched = g_app_info_launch_default_for_uri(file, nullptr, &error);
  if (error != nullptr) g_error_free(error);
  return launched ? kHandedOn : kNoAssociation;
}
