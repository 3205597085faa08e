// `marwick3d --install-xscreensaver` / `--uninstall-xscreensaver`: puts this executable into
// (or takes it out of) the hack list of the user's ~/.xscreensaver, in the file's own
// format (xscreensaver_programs.h). XScreenSaver notices the changed file by itself.
//
// - The entry runs this very executable (its resolved path) with -root, as a GL hack named
//   "Marwick 3D Garden Clock" (the name XScreenSaver's settings show).
// - Without a ~/.xscreensaver, install writes one whose list is XScreenSaver's own default
//   list (from its app-defaults file) with the hack added, so no other hack is lost.
// - Before the file is changed, the old one is kept as ~/.xscreensaver.bak; the new one
//   replaces it in one step (temporary file, rename) with the old file's permissions.
// - Running it twice changes nothing the second time.
#pragma once
#include <string>

namespace platform {

struct XscreensaverPaths {
  std::string userFile;     // ~/.xscreensaver
  std::string appDefaults;  // XScreenSaver's system defaults
  std::string hack;         // the executable to list
};

// The real places: $HOME (else the password entry), Debian's app-defaults file, and the
// running executable. `hack` is empty when the executable's path cannot be found.
XscreensaverPaths DefaultXscreensaverPaths();

// Returns the exit status (0 done or nothing to do, 1 failed) and prints one line saying
// what happened (stdout) or why it failed (stderr).
int InstallXscreensaverHack(const XscreensaverPaths& paths);
int UninstallXscreensaverHack(const XscreensaverPaths& paths);

}  // namespace platform
