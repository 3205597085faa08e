// Process entry on Linux: argv and the XScreenSaver host's variable, and the window system the
// run draws on. Adding the hack to the user's XScreenSaver list, or the saver to a Wayland idle
// tool's configuration, is Linux's own business; everything else is the shared front end.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/idle/idle_daemon.h"
#include "platform/os/process_signals.h"
#include "platform/os/saver_pid_file.h"
#include "platform/os/settings_store.h"
#include "platform/os/wayland_idle_install.h"
#include "platform/os/xscreensaver_install.h"
#include "platform/window/native_windows.h"
#include "process_entry.h"
#include "settings/idle_daemon_delay.h"
#include "shell/launch_options.h"

namespace {
using platform::window::NativeWindows;

// A switch forces the window system; a host's window (-root, -window-id, /p, /c:ID) is an X11
// window; otherwise the session decides (Wayland when it has a compositor).
void ChooseWindowSystem(const LaunchOptions& options, const LaunchDecision& launch) {
  NativeWindows choice = NativeWindows::Automatic;
  if (options.windowSystem == WindowSystemChoice::X11) {
    choice = NativeWindows::X11;
  } else if (options.windowSystem == WindowSystemChoice::Wayland) {
    choice = NativeWindows::Wayland;
  } else if (launch.hosted || launch.hostWindow != 0) {
    choice = NativeWindows::X11;
  }
  platform::window::PreferNativeWindows(choice);
  if (options.background) platform::window::SetWaylandCover(platform::window::WaylandCover::Background);
}

// The saver's own delay for --idle-daemon, as stored now; a value out of range is said and
// the default used.
std::uint32_t IdleDaemonDelay() {
  std::uint32_t seconds = kIdleDaemonDelayDefault;
  if (!ReadIdleDaemonDelay(seconds)) {
    std::fprintf(stderr,
                 "marwick3d: the stored %s is not %u to %u seconds: using %u s (in %s)\n",
                 kIdleDaemonDelayValue, kIdleDaemonDelayMin, kIdleDaemonDelayMax, seconds,
                 platform::SettingsStorePath().c_str());
  }
  return seconds;
}
}  // namespace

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
  if (options.error.empty() && options.installWayland) {
    return platform::InstallWaylandIdle(options.waylandIdleTool, platform::DefaultWaylandIdlePaths());
  }
  if (options.error.empty() && options.idleDaemon && !options.help && !options.version) {
    return platform::idle::RunIdleDaemon(argc, argv,
                                         {&IdleDaemonDelay, platform::SettingsStorePath()});
  }
  if (options.error.empty() && options.stop && !options.help && !options.version) {
    return platform::RunStopCommand();
  }
  const LaunchDecision launch = options.error.empty() ? DecideLaunch(options) : LaunchDecision{};
  if (options.error.empty()) ChooseWindowSystem(options, launch);
  if (options.error.empty() && options.background &&
      !platform::window::BackgroundCoverAvailable()) {
    std::fprintf(stderr,
                 "marwick3d: --background draws on a Wayland desktop's background layer, and "
                 "no Wayland compositor answers here (on X11, -root draws on the root window)\n");
    return 1;
  }
  // The full-screen saver of this session can be found by `--stop` (the idle tools' resume).
  std::string pidFile;
  if (options.error.empty() && !options.help && !options.version && !options.snapshot &&
      launch.mode == Saver && !launch.hosted) {
    pidFile = platform::SaverPidPath();
  }
  std::string why;
  if (!pidFile.empty() && !platform::WriteSaverPidFile(pidFile, &why)) {
    std::fprintf(stderr, "marwick3d: --stop will not find this saver: %s\n", why.c_str());
    pidFile.clear();
  }
  const int code = RunProcess(0, options);
  if (!pidFile.empty()) platform::RemoveSaverPidFile(pidFile);
  // A stopped run ends the way the one that started it reads as "stopped".
  if (!platform::window::StoppedRunEndsBySignal()) return code;
  return platform::EndAsStopped(code);
}
