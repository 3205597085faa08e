// The X server's display power management (DPMS), apart from the backend: its header's BOOL
// is not ours.
#pragma once

struct _XDisplay;

namespace platform::x11 {
// The server offers DPMS and can power its monitor down.
bool HasDpms(_XDisplay* display);
// DPMS is enabled and the monitor is in standby, suspend or off.
bool MonitorAsleep(_XDisplay* display);
}  // namespace platform::x11
