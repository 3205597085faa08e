#include "platform/os/xscreensaver_install.h"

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
  const mode_t mode = FileMode(path, 0644);
  if (!ReplaceUserFile(path + ".bak", before, mode)) {
    return Fail("could not keep a backup of " + path + " (" + std::strerror(errno) +
                "); the file is unchanged");
  }
  if (!ReplaceUserFile(path, edit.text, mode)) {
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
  switch (ReadUserFile(paths.userFile, before)) {
    case FileRead::Ok:
      return WriteEdit(paths.userFile, before, AddXscreensaverHack(before, kProgram, command));
    case FileRead::Failed:
      return Fail("cannot read " + paths.userFile + " (" + std::strerror(errno) + ")");
    case FileRead::Missing:
      break;
  }
  // A new file: XScreenSaver's own list and ours, so that no other hack goes missing.
  std::string defaults;
  ReadUserFile(paths.appDefaults, defaults);
  const std::string start = kNewFileHeader + XscreensaverDefaultPrograms(defaults);
  const XscreensaverEdit edit = AddXscreensaverHack(start, kProgram, command);
  if (!ReplaceUserFile(paths.userFile, edit.text, 0644)) {
    return Fail("could not write " + paths.userFile + " (" + std::strerror(errno) + ")");
  }
  return Done(paths.userFile, "written with the hack in its list");
}

int UninstallXscreensaverHack(const XscreensaverPaths& paths) {
  if (paths.userFile.empty()) return Fail("no home folder: cannot find ~/.xscreensaver");
  std::string before;
  switch (ReadUserFile(paths.userFile, before)) {
    case FileRead::Ok:
      return WriteEdit(paths.userFile, before, RemoveXscreensaverHack(before, kProgram));
    case FileRead::Missing:
      return Done(paths.userFile, "no such file, so the hack is in no list");
    case FileRead::Failed:
      break;
  }
  return Fail("cannot read " + paths.userFile + " (" + std::strerror(errno) + ")");
}

}  // namespace platform
