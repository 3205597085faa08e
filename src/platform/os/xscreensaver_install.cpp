#include "platform/os/xscreensaver_install.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/os/user_files.h"
#include "platform/os/xscreensaver_programs.h"

namespace platform {
namespace {

constexpr const char kProgram[] = "marwick3d";
// XScreenSaver shows the quoted name of an entry; without one it makes a name of the
// program's file name ("Marwick3d").
constexpr const char kShownName[] = "\"Marwick 3D Garden Clock\"";
constexpr const char kNewFileHeader[] =
    "# XScreenSaver Preferences File\n"
    "# Written by marwick3d --install-xscreensaver; xscreensaver-settings may rewrite it.\n"
    "\n";

enum class Read { Ok, Missing, Failed };

Read ReadFile(const std::string& path, std::string& text) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? Read::Missing : Read::Failed;
  std::string bytes;
  char chunk[65536];
  for (;;) {
    const ssize_t got = read(fd, chunk, sizeof(chunk));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      const int saved = errno;
      close(fd);
      errno = saved;
      return Read::Failed;
    }
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
  close(fd);
  text = std::move(bytes);
  return Read::Ok;
}

// The new text replaces the file in one step; on failure the old file is untouched.
bool ReplaceFile(const std::string& path, const std::string& text, mode_t mode) {
  std::string temp = path + ".tmp-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
  if (close(fd) != 0 || !written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

bool KeepBackup(const std::string& path, const std::string& text, mode_t mode) {
  return ReplaceFile(path + ".bak", text, mode);
}

int Fail(const std::string& why) {
  std::fprintf(stderr, "marwick3d: %s\n", why.c_str());
  return 1;
}

int Done(const std::string& path, const std::string& note) {
  std::printf("marwick3d: %s: %s\n", path.c_str(), note.c_str());
  return 0;
}

// Writes an edit of an existing file, keeping the old one as the backup.
int WriteEdit(const std::string& path, const std::string& before, const XscreensaverEdit& edit) {
  if (!edit.changed) return Done(path, edit.note);
  struct stat info {};
  const mode_t mode = stat(path.c_str(), &info) == 0 ? (info.st_mode & 07777) : 0644;
  if (!KeepBackup(path, before, mode)) {
    return Fail("could not keep a backup of " + path + " (" + std::strerror(errno) +
                "); the file is unchanged");
  }
  if (!ReplaceFile(path, edit.text, mode)) {
    return Fail("could not write " + path + " (" + std::strerror(errno) + "); it is unchanged");
  }
  return Done(path, edit.note + " (the old file is " + path + ".bak)");
}

}  // namespace

XscreensaverPaths DefaultXscreensaverPaths() {
  XscreensaverPaths paths;
  const std::string home = HomeFolder();
  if (!home.empty()) paths.userFile = home + "/.xscreensaver";
  paths.appDefaults = "/etc/X11/app-defaults/XScreenSaver";
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length > 0) paths.hack.assign(exe, static_cast<std::size_t>(length));
  return paths;
}

int InstallXscreensaverHack(const XscreensaverPaths& paths) {
  if (paths.userFile.empty()) return Fail("no home folder: cannot find ~/.xscreensaver");
  if (paths.hack.empty()) return Fail("cannot tell where this executable is");
  if (paths.hack.find_first_of(" \t\"\\'") != std::string::npos) {
    return Fail("the executable's path '" + paths.hack +
                "' holds a blank or quote, which an XScreenSaver entry cannot carry");
  }
  const std::string command = std::string(kShownName) + " " + paths.hack + " -root";
  std::string before;
  switch (ReadFile(paths.userFile, before)) {
    case Read::Ok:
      return WriteEdit(paths.userFile, before, AddXscreensaverHack(before, kProgram, command));
    case Read::Failed:
      return Fail("cannot read " + paths.userFile + " (" + std::strerror(errno) + ")");
    case Read::Missing:
      break;
  }
  // A new file: XScreenSaver's own list and ours, so that no other hack goes missing.
  std::string defaults;
  ReadFile(paths.appDefaults, defaults);
  const std::string start = kNewFileHeader + XscreensaverDefaultPrograms(defaults);
  const XscreensaverEdit edit = AddXscreensaverHack(start, kProgram, command);
  if (!ReplaceFile(paths.userFile, edit.text, 0644)) {
    return Fail("could not write " + paths.userFile + " (" + std::strerror(errno) + ")");
  }
  return Done(paths.userFile, "written with the hack in its list");
}

int UninstallXscreensaverHack(const XscreensaverPaths& paths) {
  if (paths.userFile.empty()) return Fail("no home folder: cannot find ~/.xscreensaver");
  std::string before;
  switch (ReadFile(paths.userFile, before)) {
    case Read::Ok:
      return WriteEdit(paths.userFile, before, RemoveXscreensaverHack(before, kProgram));
    case Read::Missing:
      return Done(paths.userFile, "no such file, so the hack is in no list");
    case Read::Failed:
      break;
  }
  return Fail("cannot read " + paths.userFile + " (" + std::strerror(errno) + ")");
}

}  // namespace platform
