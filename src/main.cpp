// Process entry on Linux: argv and the XScreenSaver host's variable. Adding the hack to the
// user's XScreenSaver list is Linux's own business; everything else is the shared front end.
#include <cstdlib>

#include "platform/os/process_signals.h"
#include "platform/os/xscreensaver_install.h"
#include "process_entry.h"
#include "shell/launch_options.h"

int main(int argc, char** argv) {
  // A host that closes our output pipe must not end the run by a signal.
  platform::IgnoreBrokenPipes();
  const char* hostWindow = std::getenv("XSCREENSAVER_WINDOW");
  const LaunchOptions options = ParseLaunchOptions(argc, argv, hostWindow);
  if (options.error.empty() && options.installXscreensaver) {
    return platform::InstallXscreensaverHack(platform::DefaultXscreensaverPaths());
  }
  if (options.error.empty() && options.uninstallXscreensaver) {
    return platform::UninstallXscreensaverHack(platform::DefaultXscreensaverPaths());
  }
  // A run a host or terminal stopped ends, once cleaned up, as killed by that signal.
  return platform::EndAsStopped(RunProcess(0, argc, argv, hostWindow));
}
