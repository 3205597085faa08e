// For the rest of platform/ (the GL context): the X11 connection the window service uses and
// the X window behind an HWND. Not for the system's code.
//
//   Display* dpy = nullptr;  Window xw = 0;  unsigned long visual = 0;  std::string why;
//   if (platform::x11::WindowForGl(hwnd, &dpy, &xw, &visual, &why)) { ... eglCreateWindowSurface ... }
//
// The connection is opened once per process, at the first window call, and is never closed
// (windows and GL surfaces share it). Main thread only.
#pragma once
#include <X11/Xlib.h>

#include <string>

#include "platform/os/types.h"

namespace platform::x11 {
// The display connection, or null when no display can be opened (a server that refuses a
// connection is asked again a few times first).
Display* SharedDisplay();
// What the GL context needs to draw into a window of the window service (or a foreign window
// on its display): the connection, the X window (an HWND is the X window id itself) and its
// visual. False, with the reason in `why`, without a display or for a window that does not
// exist.
bool WindowForGl(HWND window, Display** display, ::Window* xwindow, unsigned long* visualId,
                 std::string* why);
// From now on, the X server going away ends the process at once with status 1 and one line
// on stderr (for every Xlib connection of the process, the toolkit's included).
void ExitWhenServerGoes();
// A thread that ends the process when the server hangs up on `display` (see
// platform::EndProcessWhenDisplayGoes).
void WatchServerConnection(Display* display);
}  // namespace platform::x11
