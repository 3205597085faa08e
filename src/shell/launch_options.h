// The Linux hosts' conventions, kept apart from the Windows-style grammar of
// command_line.h so that grammar stays exactly as screensaver hosts expect it.
//
// Recognised (one or two dashes): -root, -window-id ID (decimal or 0x hex), -window,
// -visual V, -delay US, -fps, -render-scale auto|0.5..1; two dashes only: --help, --version, --at "YYYY-MM-DD HH:MM:SS"
// (every mode), --max-fps N (this run's frame-rate limit, 1..240, 0 no limit; otherwise the
// stored setting), the picture run --snapshot FILE with --size WxH, --seconds S, --seed N, and
// --install-xscreensaver / --uninstall-xscreensaver (alone: they only edit ~/.xscreensaver),
// --install-wayland[=sway|hypridle] (alone: prints, or adds to that tool's file, the lines that
// start the saver on an idle Wayland desktop),
// the window system's choice --x11 / --wayland (otherwise Wayland when the session has it),
// --background (the saver under every window of a Wayland desktop, taking no input), and
// --idle-daemon (starts the saver when GNOME's idle monitor says the session is idle), and
// --stop (ends this session's running saver: the idle tools' resume command).
// A value may follow as the next argument or after "=". The XSCREENSAVER_WINDOW variable
// names a host window too. Every other argument is passed on, unchanged, to the Windows-style
// command line. An unknown "--option", a value out of range, --size/--seconds/--seed without
// --snapshot, and --snapshot together with a mode switch, --render-scale or --max-fps are
// usage errors.
//
// Deciding the mode: a Windows-style switch (/s, -s, /p 123, ...) decides; otherwise
// -root, -window-id or XSCREENSAVER_WINDOW select a hosted saver run; otherwise -window
// selects the windowed test run; otherwise the grammar's rule (no switch: Config).
#pragma once
#include <string>

#include "platform/gfx/gfx_scene_picture.h"
#include "platform/os/clock.h"
#include "platform/os/types.h"
#include "shell/saver_mode.h"
#include "shell/snapshot_run.h"

// Which window system a run draws on: the session's (Wayland when WAYLAND_DISPLAY is set),
// or the one a switch forces.
enum class WindowSystemChoice { Automatic, X11, Wayland };

struct LaunchOptions {
  std::string commandLine;  // program name and the remaining arguments, Windows-style
  bool help = false;
  bool version = false;
  bool root = false;        // draw into the root window (XScreenSaver -root)
  HWND windowId = 0;        // -window-id, or XSCREENSAVER_WINDOW when no -window-id
  bool ownWindow = false;   // -window: a window of our own
  std::string visual;       // -visual: accepted; the GL config follows the host's window
  int delayMicroseconds = -1;  // -delay: pause between frames, -1 = the loop's own
  bool fps = false;         // -fps: show the frames-per-second read-out
  int maxFps = -1;          // --max-fps N: at most N frames a second, 0 no limit; -1 = stored
  bool hasAt = false;       // --at: the local clock starts at `at` and runs on from there
  SYSTEMTIME at{};
  bool snapshot = false;    // --snapshot: write one picture and end (snapshot_run.h)
  SnapshotRequest snapshotRequest;  // path, size and seconds; seed valid when `seeded`
  bool seeded = false;      // --seed given; otherwise the caller picks one from the time
  bool hasRenderScale = false;  // --render-scale given (otherwise automatic)
  RenderScaleSetting renderScale{.automatic = true};
  bool installXscreensaver = false;    // --install-xscreensaver: add us to ~/.xscreensaver
  bool uninstallXscreensaver = false;  // --uninstall-xscreensaver: take us out again
  bool installWayland = false;         // --install-wayland[=TOOL]: the idle tools' lines
  std::string waylandIdleTool;         // TOOL ("" = print them)
  WindowSystemChoice windowSystem = WindowSystemChoice::Automatic;  // --x11 / --wayland
  bool background = false;  // --background: the saver as a Wayland desktop's wallpaper
  bool idleDaemon = false;  // --idle-daemon: start the saver when the session is idle
  bool stop = false;        // --stop: end this session's running saver
  std::string error;        // a usage error; empty when the arguments were understood
  std::string notice;       // something ignored, said on stderr before the run; or empty
};

struct LaunchDecision {
  SaverMode mode = Config;
  HWND hostWindow = 0;  // parent / owner window, or the host's window for a hosted run
  bool hosted = false;  // drawn into a host's window; only the host ends it
  int delayMicroseconds = -1;  // -delay: pause after each frame, -1 = the loop's own
  bool fps = false;            // -fps: show the frames-per-second read-out
  int maxFps = -1;             // --max-fps: the frame-rate limit for this run, -1 = stored
};

// argv as main received it; xscreensaverWindow is getenv("XSCREENSAVER_WINDOW") or null.
LaunchOptions ParseLaunchOptions(int argc, const char* const* argv,
                                 const char* xscreensaverWindow);
LaunchDecision DecideLaunch(const LaunchOptions& options);

// The usage text printed by --help and after a usage error.
std::string LaunchUsage();
