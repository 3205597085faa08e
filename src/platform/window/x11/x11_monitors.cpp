// Display devices from RandR's monitors.
#include <X11/extensions/Xrandr.h>

#include <cstdio>
#include <string>

#include "platform/window/x11/x11_internal.h"

namespace platform::x11 {
namespace {
std::string AtomText(Display* display, Atom atom, const char* fallback) {
  if (atom == None) return fallback;
  char* name = XGetAtomName(display, atom);
  if (name == nullptr) return fallback;
  std::string s = name;
  XFree(name);
  return s;
}
}  // namespace

std::vector<platform::window::DisplayDevice> ReadDevices(Display* display, int* originX,
                                                         int* originY) {
  std::vector<platform::window::DisplayDevice> out;
  *originX = 0;
  *originY = 0;
  const int screen = DefaultScreen(display);
  const ::Window root = RootWindow(display, screen);
  const DWORD depth = static_cast<DWORD>(DefaultDepth(display, screen));
  const DWORD bits = depth >= 24 ? 32 : depth;

  int eventBase = 0, errorBase = 0, major = 0, minor = 0;
  int count = 0;
  XRRMonitorInfo* monitors = nullptr;
  if (XRRQueryExtension(display, &eventBase, &errorBase) &&
      XRRQueryVersion(display, &major, &minor) && (major > 1 || (major == 1 && minor >= 5))) {
    ErrorTrap trap(display);
    monitors = XRRGetMonitors(display, root, True, &count);
    if (trap.Failed()) count = 0;
  }
  if (monitors == nullptr || count <= 0) {
    if (monitors != nullptr) XRRFreeMonitors(monitors);
    platform::window::DisplayDevice d;
    d.name = "DISPLAY";
    d.description = "X screen";
    d.flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
    d.rect = RECT{0, 0, DisplayWidth(display, screen), DisplayHeight(display, screen)};
    d.bitsPerPixel = bits;
    out.push_back(d);
    return out;
  }
  int primary = 0;
  for (int i = 0; i < count; ++i) {
    if (monitors[i].primary) {
      primary = i;
      break;
    }
  }
  *originX = monitors[primary].x;
  *originY = monitors[primary].y;
  for (int i = 0; i < count; ++i) {
    const XRRMonitorInfo& m = monitors[i];
    platform::window::DisplayDevice d;
    char name[40];
    std::snprintf(name, sizeof name, "\\\\.\\DISPLAY%d", i + 1);
    d.name = name;
    d.description = AtomText(display, m.name, "Monitor");
    d.monitorName = d.name + "\\Monitor0";
    d.monitorDescription = d.description;
    d.flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP |
              (i == primary ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0u);
    d.rect = RECT{m.x - *originX, m.y - *originY, m.x - *originX + m.width,
                  m.y - *originY + m.height};
    d.bitsPerPixel = bits;
    out.push_back(d);
  }
  XRRFreeMonitors(monitors);
  return out;
}

}  // namespace platform::x11
