#include "platform/os/user_report.h"

#include <cstdio>
#include <cstdlib>

#include "platform/window/window_backend.h"

namespace platform {
void TellUser(const std::string& text) { std::fputs(text.c_str(), stdout); }

void TellUserError(const std::string& text) {
  const bool ended = !text.empty() && text.back() == '\n';
  std::fprintf(stderr, "marwick3d: %s%s", text.c_str(), ended ? "" : "\n");
}

const char* HostUsageText() {
  return "usage: marwick3d [SWITCH] [OPTIONS]\n"
         "\n"
         "Screensaver host switches:\n"
         "  (none), /c[:ID]   configuration dialog (owned by window ID)\n"
         "  /s                full-screen saver on every monitor\n"
         "  /t                windowed test run (600 x 400)\n"
         "  /p ID             preview inside window ID\n"
         "  /a ID             change the saver password (no effect on Linux)\n"
         "\n"
         "XScreenSaver and other Linux hosts:\n"
         "  -root             draw into the root window\n"
         "  -window-id ID     draw into window ID (decimal or 0x hex);\n"
         "                    XSCREENSAVER_WINDOW in the environment does the same\n"
         "  -window           run in a window of its own (the test run)\n"
         "  -visual V         accepted; the host window's visual is used\n"
         "  -delay US         pause between frames in microseconds\n"
         "  -fps              show the frames-per-second read-out\n"
         "\n"
         "Wayland desktops (sway, Hyprland, KDE Plasma, GNOME, ...):\n"
         "  --wayland, --x11  draw on this window system (default: Wayland when\n"
         "                    WAYLAND_DISPLAY is set, X11 otherwise; a host's window\n"
         "                    given by -root, -window-id, /p or /c:ID is X11's)\n"
         "  --background      the garden under every window on each output (for\n"
         "                    swaylock-plugin or as a wallpaper): takes no input, runs\n"
         "                    until a stop signal (Wayland only)\n"
         "  --idle-daemon     on GNOME: start /s when the session's idle monitor says the\n"
         "                    desktop has been idle for the saver's own delay (the\n"
         "                    dialog's \"Start on GNOME after\", 4 minutes unless changed;\n"
         "                    IdleDaemonDelaySeconds in the settings file, 1 to 86400),\n"
         "                    unless something (a playing video) inhibits idleness; keep\n"
         "                    it shorter than GNOME's Screen Blank delay, or turn that off\n"
         "  --stop            end this session's full-screen saver (the idle tools'\n"
         "                    resume command); nothing else, and no other user's\n"
         "  A run on Wayland stopped by SIGTERM, SIGINT or SIGHUP ends with status 0 (on\n"
         "  X11 as killed by the signal, as XScreenSaver expects).\n";
}

const char* HostRegistrationUsageText() {
  return "XScreenSaver's list of hacks in ~/.xscreensaver (the old file is kept as\n"
         "~/.xscreensaver.bak):\n"
         "  --install-xscreensaver\n"
         "                    add this executable to the end of the list (as a GL hack)\n"
         "  --uninstall-xscreensaver\n"
         "                    take it out of the list again\n"
         "The idle tools of Wayland desktops:\n"
         "  --install-wayland print the lines for swayidle (sway, KDE Plasma), hypridle\n"
         "                    (Hyprland) and GNOME (--idle-daemon)\n"
         "  --install-wayland=sway, --install-wayland=hypridle\n"
         "                    add them to ~/.config/sway/config or ~/.config/hypr/hypridle.conf\n"
         "                    (the old file is kept as FILE.bak)\n"
         "\n";
}

std::string NoSuchHostWindowText(std::uintptr_t number) {
  char text[96];
  std::snprintf(text, sizeof text, "there is no window 0x%lx on this display",
                static_cast<unsigned long>(number));
  return text;
}

std::string NoSaverWindowText() {
  // The window system's own reason: the X error and request, a refused connection, or no
  // display at all.
  const std::string why = platform::window::Backend().FailureText();
  return why.empty() ? "no saver window could be created" : "no saver window could be created: " + why;
}

std::string NoDialogDisplayText() {
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if ((x == nullptr || *x == '\0') && (wayland == nullptr || *wayland == '\0')) {
    return "the configuration dialog needs a display, and there is none (neither DISPLAY nor "
           "WAYLAND_DISPLAY is set)";
  }
  return "the configuration dialog needs a display, and none could be opened";
}
}  // namespace platform
