#include "platform/os/wayland_idle_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/os/user_files.h"

namespace platform {
namespace {
constexpr int kIdleSeconds = 600;
constexpr const char kMark[] = "# marwick3d:";

int Fail(const std::string& why) {
  std::fprintf(stderr, "marwick3d: %s\n", why.c_str());
  return 1;
}

// The resume command ends this session's saver, and no other (--stop checks the process is
// this user's run of this executable before it signals).
std::string StopCommand(const std::string& saver) { return saver + " --stop"; }

// The swayidle command. Without -w: swayidle must not wait for the saver to end, or nothing
// else it watches (a lock's timeout, resume) happens while the saver runs.
// (The previous version's options were "-w ".)
std::string SwayIdleCommand(const std::string& saver, const std::string& options,
                            const std::string& resume) {
  return "swayidle " + options + "timeout " + std::to_string(kIdleSeconds) + " '" + saver +
         " /s' resume '" + resume + "'";
}

// mkdir -p for the folders of a per-user file (mode 0755, as the desktop makes them).
bool MakeFolders(const std::string& file) {
  for (std::size_t at = file.find('/', 1); at != std::string::npos; at = file.find('/', at + 1)) {
    const std::string folder = file.substr(0, at);
    if (mkdir(folder.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

// What the previous version wrote: swayidle with -w (which waits for the saver, so a lock's
// timeout never fired while it ran) and a pkill that ended every user's saver. Found word for
// word, it is replaced by today's lines; anything else that carries our mark is left alone.
std::string EarlierStopCommand(const std::string& saver) {
  return "pkill -TERM -f \"^" + saver + " /s\"";
}

// Our marked block for each tool, with the swayidle options and the resume command given.
std::string SwayIdleBlock(const std::string& saver, const std::string& options,
                          const std::string& resume) {
  return std::string(kMark) + " the garden clock after 10 idle minutes\nexec " +
         SwayIdleCommand(saver, options, resume) + "\n";
}

std::string HypridleBlock(const std::string& saver, const std::string& resume) {
  return std::string(kMark) + " the garden clock after 10 idle minutes\n" +
         "listener {\n"
         "    timeout = " + std::to_string(kIdleSeconds) + "\n" +
         "    on-timeout = " + saver + " /s\n" +
         "    on-resume = " + resume + "\n" +
         "}\n";
}

// Adds `lines` at the end of `path` (a new file: `start` and then the lines), or puts them in
// place of `earlier`, the lines an earlier version added.
int AddLines(const std::string& path, const std::string& lines, const std::string& start,
             const std::string& earlier) {
  std::string before;
  switch (ReadUserFile(path, before)) {
    case FileRead::Failed:
      return Fail("cannot read " + path + " (" + std::strerror(errno) + ")");
    case FileRead::Missing: {
      std::string text = start;
      if (!text.empty() && text.back() != '\n') text += '\n';
      if (!text.empty()) text += '\n';
      if (!MakeFolders(path) || !ReplaceUserFile(path, text + lines, 0644)) {
        return Fail("could not write " + path + " (" + std::strerror(errno) + ")");
      }
      std::printf("marwick3d: %s: written with the saver's lines\n", path.c_str());
      return 0;
    }
    case FileRead::Ok:
      break;
  }
  const std::size_t old = before.find(earlier);
  if (old == std::string::npos && before.find(kMark) != std::string::npos) {
    std::printf("marwick3d: %s: the saver's lines are there already\n", path.c_str());
    return 0;
  }
  const mode_t mode = FileMode(path, 0644);
  if (!ReplaceUserFile(path + ".bak", before, mode)) {
    return Fail("could not keep a backup of " + path + " (" + std::strerror(errno) +
                "); the file is unchanged");
  }
  std::string after = before;
  if (old != std::string::npos) {
    after.replace(old, earlier.size(), lines);
  } else {
    if (!after.empty() && after.back() != '\n') after += '\n';
    if (!after.empty()) after += '\n';
    after += lines;
  }
  if (!ReplaceUserFile(path, after, mode)) {
    return Fail("could not write " + path + " (" + std::strerror(errno) + "); it is unchanged");
  }
  std::printf(old != std::string::npos
                  ? "marwick3d: %s: the saver's earlier lines replaced (the old file is %s.bak)\n"
                  : "marwick3d: %s: the saver's lines added at the end (the old file is %s.bak)\n",
              path.c_str(), path.c_str());
  return 0;
}
}  // namespace

WaylandIdlePaths DefaultWaylandIdlePaths() {
  WaylandIdlePaths paths;
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg != nullptr && xdg[0] == '/') {
    paths.configHome = xdg;
  } else if (const std::string home = HomeFolder(); !home.empty()) {
    paths.configHome = home + "/.config";
  }
  paths.swayDefaults = "/etc/sway/config";
  char exe[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
  if (length > 0) paths.saver.assign(exe, static_cast<std::size_t>(length));
  return paths;
}

std::string SwayIdleLines(const std::string& saver) {
  return SwayIdleBlock(saver, "", StopCommand(saver));
}

std::string HypridleLines(const std::string& saver) { return HypridleBlock(saver, StopCommand(saver)); }

int InstallWaylandIdle(const std::string& tool, const WaylandIdlePaths& paths) {
  if (!tool.empty() && tool != "sway" && tool != "hypridle") {
    std::fprintf(stderr, "marwick3d: --install-wayland knows 'sway' and 'hypridle', not '%s'\n",
                 tool.c_str());
    return 2;
  }
  if (paths.saver.empty()) return Fail("cannot tell where this executable is");
  if (paths.saver.find_first_of(" \t\"\\'") != std::string::npos) {
    return Fail("the executable's path '" + paths.saver +
                "' holds a blank or quote, which the idle tools' commands cannot carry");
  }
  const std::string sway = paths.configHome + "/sway/config";
  const std::string hypridle = paths.configHome + "/hypr/hypridle.conf";
  if (tool.empty()) {
    std::printf("# sway (and other wlroots desktops): in %s\n%s\n"
                "# Hyprland: in %s\n%s\n"
                "# KDE Plasma: this command as an autostart entry (System Settings, Autostart,\n"
                "# Add Login Script):\n%s\n\n"
                "# GNOME: this command as an autostart entry (a .desktop file in\n"
                "# ~/.config/autostart/, or GNOME Tweaks, Startup Applications):\n%s --idle-daemon\n\n"
                "# For a lock after the saver, add a later timeout to swayidle's line, e.g.\n"
                "# timeout 900 'swaylock -f'.\n"
                "# marwick3d --install-wayland=sway or =hypridle adds them there.\n",
                paths.configHome.empty() ? "~/.config/sway/config" : sway.c_str(),
                SwayIdleLines(paths.saver).c_str(),
                paths.configHome.empty() ? "~/.config/hypr/hypridle.conf" : hypridle.c_str(),
                HypridleLines(paths.saver).c_str(), SwayIdleCommand(paths.saver, "", StopCommand(paths.saver)).c_str(),
                paths.saver.c_str());
    return 0;
  }
  if (paths.configHome.empty()) return Fail("no home folder: cannot find the configuration");
  if (tool == "sway") {
    std::string defaults;
    ReadUserFile(paths.swayDefaults, defaults);
    return AddLines(sway, SwayIdleLines(paths.saver), defaults,
                    SwayIdleBlock(paths.saver, "-w ", EarlierStopCommand(paths.saver)));
  }
  return AddLines(hypridle, HypridleLines(paths.saver), "",
                  HypridleBlock(paths.saver, EarlierStopCommand(paths.saver)));
}

}  // namespace platform
