// Top-level windows by title over Xlib: the window manager's client list when there is
// one, else the root's children and their children (frames of a reparenting manager). When the
// windows are X11's, through their connection: a connection opened and closed during the start
// would let a server without -noreset reset when it closes. On Wayland the look-up sees the X
// clients (XWayland) over a connection of its own, for the time of the look-up.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/ui/window_title_lookup.h"
#include "platform/window/window_backend.h"
#include "platform/window/x11/x11_native.h"

namespace platform {
namespace {
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

bool Property(Display* display, Window window, Atom property, Atom type, std::string& out) {
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actualType, &format,
                         &count, &after, &data) != Success ||
      data == nullptr) {
    return false;
  }
  const bool ok = actualType == type && format == 8;
  if (ok) out.assign(reinterpret_cast<const char*>(data), count);
  XFree(data);
  return ok;
}

bool TitleIs(Display* display, Window window, const char* title) {
  std::string name;
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
  if (Property(display, window, netName, utf8, name)) return name == title;
  if (Property(display, window, XA_WM_NAME, XA_STRING, name)) return name == title;
  return false;
}

std::vector<Window> Children(Display* display, Window window) {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned int count = 0;
  std::vector<Window> out;
  if (XQueryTree(display, window, &root, &parent, &children, &count) != 0 && children != nullptr) {
    out.assign(children, children + count);
    XFree(children);
  }
  return out;
}
}  // namespace

HWND FindTopLevelWindowByTitle(const char* utf8Title) {
  if (utf8Title == nullptr || utf8Title[0] == '\0') return 0;
  const bool shared = &window::Backend() == &window::X11WindowBackend();
  Display* display = shared ? x11::SharedDisplay() : XOpenDisplay(nullptr);
  if (display == nullptr) return 0;
  // A window may vanish while we look at it; that is no error here.
  XErrorHandler previous = XSetErrorHandler(IgnoreErrors);
  const Window root = DefaultRootWindow(display);
  HWND found = 0;

  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  const Atom clientList = XInternAtom(display, "_NET_CLIENT_LIST", False);
  if (XGetWindowProperty(display, root, clientList, 0, 4096, False, XA_WINDOW, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr) {
    if (type == XA_WINDOW && format == 32) {
      const auto* windows = reinterpret_cast<const unsigned long*>(data);
      for (unsigned long i = 0; i < count && found == 0; ++i) {
        if (TitleIs(display, windows[i], utf8Title)) found = windows[i];
      }
    }
    XFree(data);
  }
  for (Window top : Children(display, root)) {
    if (found != 0) break;
    if (TitleIs(display, top, utf8Title)) {
      found = top;
      break;
    }
    for (Window inner : Children(display, top)) {
      if (TitleIs(display, inner, utf8Title)) {
        found = inner;
        break;
      }
    }
  }
  XSync(display, False);
  XSetErrorHandler(previous);
  if (!shared) XCloseDisplay(display);
  return found;
}
}  // namespace platform
