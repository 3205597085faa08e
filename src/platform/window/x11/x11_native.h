// For the rest of platform/ (the GL context): the X11 connection the window service uses and
// the X window behind an HWND. Not for the system's code.
//
//   Display* dpy = nullptr;  Window xw = 0;
//   if (platform::x11::NativeWindow(hwnd, &dpy, &xw)) { ... eglCreateWindowSurface ... }
//
// The connection is opened once per process, at the first window call, and is never closed
// (windows and GL surfaces share it). Main thread only.
#pragma once
#include <X11/Xlib.h>

#include "platform/os/types.h"

namespace platform::x11 {
// The display connection, or null when no display can be opened.
Display* SharedDisplay();
// An HWND is the X window id itself; this checks that the window exists on the connection.
// False (outputs untouched) without a display or for a window that does not exist.
bool NativeWindow(HWND window, Display** display, ::Window* xwindow);
// From now on, the X server going away ends the process at once with status 1 and one line
// on stderr (for every Xlib connection of the process, the toolkit's included).
void ExitWhenServerGoes();
// A thread that ends the process when the server hangs up on `display` (see
// platform::EndProcessWhenDisplayGoes).
void WatchServerConnection(Display* display);
}  // namespace platform::x11
