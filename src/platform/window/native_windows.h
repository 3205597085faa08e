// Which native window system the window service draws on, chosen once per process at run time
// (as GLFW 3.4 picks X11 or Wayland through one table of functions): for the process entry,
// before the first window call.
//
//   platform::window::PreferNativeWindows(NativeWindows::Automatic);  // or a switch's choice
//   platform::window::SetWaylandCover(WaylandCover::Background);      // --background
//   ... windows ...
//   if (!platform::window::BackgroundCoverAvailable()) ...  // rather than asking which one
//
// Automatic takes Wayland when WAYLAND_DISPLAY is set and its compositor answers, else X11.
// A forced choice is kept even when it cannot connect: then no window can be made, and the
// run says so, rather than appearing on the other system.
#pragma once

namespace platform::window {

enum class NativeWindows { Automatic, X11, Wayland };

// How the Wayland backend shows the saver's full-screen windows: on the overlay layer above
// everything, taking the keyboard (or, without the layer shell, as full-screen toplevels), or
// on the background layer under every window, taking no input at all.
enum class WaylandCover { Overlay, Background };

// Before the first window call; later calls change nothing.
void PreferNativeWindows(NativeWindows choice);
void SetWaylandCover(WaylandCover cover);
WaylandCover CurrentWaylandCover();

// X11 or Wayland (never Automatic): decided at the first call of this or of any window call.
NativeWindows ActiveNativeWindows();
// Whether the choice was made and fell on Wayland (decides nothing).
bool WaylandInUse();

// What the process entry asks instead of which system it is on:
// whether full-screen windows can go on the desktop's background layer under every other window
// (--background: the Wayland layer shell). Decides the choice.
bool BackgroundCoverAvailable();
// Whether a run stopped by a signal ends as killed by it: XScreenSaver, which starts the X11
// runs, reads a hack's status 0 as an end of its own choosing; the Wayland idle tools and
// session managers read an orderly end as status 0. Decides nothing (undecided: X11's answer).
bool StoppedRunEndsBySignal();

}  // namespace platform::window
