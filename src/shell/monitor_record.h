// One row of the saver's monitor table: a display device that is not a mirroring driver, in
// enumeration order. Mode Saver puts one window on each row that has a monitor handle.
#pragma once
#include <cstdint>

#include "platform/window/display_devices.h"

struct MonitorRecord {
  char adapterDescription[128];  // the display device's description
  char monitorDescription[128];  // its first monitor's description ("" when none)
  HMONITOR monitor;              // 0: not attached to the desktop, or no monitor covers it
  RECT rect;                     // virtual-screen pixels
  std::int32_t index;            // -1, not used further
  HWND window;                   // the saver window on this monitor (mode Saver), else 0
};

constexpr int kMaxMonitors = 9;
