#include "platform/window/x11/x11_dpms.h"

#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>

namespace platform::x11 {

bool HasDpms(Display* display) {
  int eventBase = 0, errorBase = 0;
  return DPMSQueryExtension(display, &eventBase, &errorBase) && DPMSCapable(display);
}

bool MonitorAsleep(Display* display) {
  CARD16 level = DPMSModeOn;
  BOOL enabled = False;
  return DPMSInfo(display, &level, &enabled) && enabled && level != DPMSModeOn;
}

}  // namespace platform::x11
