// `marwick3d --install-wayland[=sway|hypridle]`: the configuration lines with which the idle
// tool of a Wayland desktop starts the saver after 10 idle minutes, as --install-xscreensaver
// does for XScreenSaver.
//
// - Alone it prints the lines for sway (swayidle), hypridle, KDE Plasma (swayidle as an
//   autostart entry) and GNOME (--idle-daemon), and where each goes.
// - With a tool it adds them to that tool's file, marked as ours: ~/.config/sway/config (the
//   sway session runs swayidle at its next start) or ~/.config/hypr/hypridle.conf ($XDG_CONFIG_HOME
//   where set). The old file is kept as FILE.bak and replaced in one step; running it twice
//   changes nothing, except that the lines an earlier version added, found word for word, are
//   replaced by today's. Without a sway config of the user's own, the new one starts with the
//   system's (/etc/sway/config), which sway would otherwise have read.
// - The lines run this very executable (its resolved path) with /s; their resume command,
//   `--stop`, ends this session's saver still going with SIGTERM (saver_pid_file.h).
#pragma once
#include <string>

namespace platform {

struct WaylandIdlePaths {
  std::string configHome;    // $XDG_CONFIG_HOME, else ~/.config; empty without a home folder
  std::string swayDefaults;  // the system's sway configuration
  std::string saver;         // the executable the lines start
};

WaylandIdlePaths DefaultWaylandIdlePaths();

// The lines, with a comment line first that marks them as ours.
std::string SwayIdleLines(const std::string& saver);
std::string HypridleLines(const std::string& saver);

// tool: "" (print), "sway" or "hypridle". Returns the exit status (0 done or nothing to do, 1
// failed, 2 an unknown tool) after one line saying what happened or why it failed.
int InstallWaylandIdle(const std::string& tool, const WaylandIdlePaths& paths);

}  // namespace platform
