// The monitor table: one row per display device that is not a mirroring driver.
#include <cstdio>
#include <cstring>

#include "shell/saver_windows.h"

void SaverWindows::EnumerateMonitors() {
  monitorCount_ = 0;
  DISPLAY_DEVICEA device{};
  device.cb = sizeof device;
  for (DWORD i = 0; monitorCount_ < kMaxMonitors && EnumDisplayDevicesA(nullptr, i, &device, 0);
       ++i) {
    if ((device.StateFlags & DISPLAY_DEVICE_MIRRORING_DRIVER) != 0) continue;
    MonitorRecord& r = monitors_[monitorCount_++];
    r = MonitorRecord{};
    std::snprintf(r.adapterDescription, sizeof r.adapterDescription, "%s", device.DeviceString);
    DISPLAY_DEVICEA first{};
    first.cb = sizeof first;
    if (EnumDisplayDevicesA(device.DeviceName, 0, &first, 0)) {
      std::snprintf(r.monitorDescription, sizeof r.monitorDescription, "%s", first.DeviceString);
    }
    r.index = -1;
    if ((device.StateFlags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) != 0) {
      DEVMODEA mode{};
      mode.dmSize = sizeof mode;
      if (EnumDisplaySettingsA(device.DeviceName, ENUM_CURRENT_SETTINGS, &mode)) {
        const bool primary = (device.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0;
        const LONG left = primary ? 0 : mode.dmPosition.x;
        const LONG top = primary ? 0 : mode.dmPosition.y;
        r.rect = RECT{left, top, left + static_cast<LONG>(mode.dmPelsWidth),
                      top + static_cast<LONG>(mode.dmPelsHeight)};
        r.monitor = MonitorFromRect(&r.rect, MONITOR_DEFAULTTONULL);
      }
    }
  }
}
