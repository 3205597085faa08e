// Display-device enumeration over the backend's device list.
#include "platform/window/display_devices.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <vector>

#include "platform/window/window_backend.h"

using platform::window::Backend;
using platform::window::DisplayDevice;

namespace {
// The list of the enumeration in progress; read again when an enumeration starts at 0.
std::vector<DisplayDevice>& Cache() {
  static std::vector<DisplayDevice> devices;
  return devices;
}

const std::vector<DisplayDevice>& Devices(bool refresh) {
  if (refresh || Cache().empty()) Cache() = Backend().Devices();
  return Cache();
}

void CopyText(char* out, std::size_t capacity, const std::string& text) {
  std::snprintf(out, capacity, "%s", text.c_str());
}

const DisplayDevice* ByName(const char* name) {
  for (const DisplayDevice& d : Devices(false)) {
    if (strcasecmp(d.name.c_str(), name) == 0) return &d;
  }
  return nullptr;
}

LONG Overlap(const RECT& a, const RECT& b) {
  const LONG w = std::min(a.right, b.right) - std::max(a.left, b.left);
  const LONG h = std::min(a.bottom, b.bottom) - std::max(a.top, b.top);
  return w > 0 && h > 0 ? w * h : 0;
}
}  // namespace

BOOL EnumDisplayDevicesA(const char* device, DWORD index, DISPLAY_DEVICEA* out, DWORD) {
  if (out == nullptr) return 0;
  const DWORD cb = out->cb;
  if (device == nullptr) {
    const auto& list = Devices(index == 0);
    if (index >= list.size()) return 0;
    const DisplayDevice& d = list[index];
    std::memset(out, 0, sizeof *out);
    out->cb = cb;
    CopyText(out->DeviceName, sizeof out->DeviceName, d.name);
    CopyText(out->DeviceString, sizeof out->DeviceString, d.description);
    out->StateFlags = d.flags;
    return 1;
  }
  const DisplayDevice* d = ByName(device);
  if (d == nullptr || d->monitorName.empty() || index != 0) return 0;
  std::memset(out, 0, sizeof *out);
  out->cb = cb;
  CopyText(out->DeviceName, sizeof out->DeviceName, d->monitorName);
  CopyText(out->DeviceString, sizeof out->DeviceString, d->monitorDescription);
  out->StateFlags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
  return 1;
}

BOOL EnumDisplaySettingsA(const char* device, DWORD modeNum, DEVMODEA* out) {
  if (out == nullptr || modeNum != ENUM_CURRENT_SETTINGS) return 0;
  const DisplayDevice* d = nullptr;
  if (device == nullptr) {
    for (const DisplayDevice& x : Devices(false)) {
      if ((x.flags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0) d = &x;
    }
  } else {
    d = ByName(device);
  }
  if (d == nullptr || (d->flags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0) return 0;
  const WORD size = out->dmSize;
  *out = DEVMODEA{};
  out->dmSize = size;
  out->dmFields = DM_POSITION | DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  out->dmPosition = POINTL{d->rect.left, d->rect.top};
  out->dmBitsPerPel = d->bitsPerPixel;
  out->dmPelsWidth = static_cast<DWORD>(d->rect.right - d->rect.left);
  out->dmPelsHeight = static_cast<DWORD>(d->rect.bottom - d->rect.top);
  out->dmDisplayFrequency = d->frequency;
  return 1;
}

HMONITOR MonitorFromRect(const RECT* rect, DWORD flags) {
  if (rect == nullptr) return 0;
  const auto& list = Devices(false);
  HMONITOR best = 0, primary = 0;
  LONG bestArea = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const DisplayDevice& d = list[i];
    if (!d.hasMonitorHandle || (d.flags & DISPLAY_DEVICE_ATTACHED_TO_DESKTOP) == 0) continue;
    const HMONITOR handle = static_cast<HMONITOR>(i + 1);
    if ((d.flags & DISPLAY_DEVICE_PRIMARY_DEVICE) != 0) primary = handle;
    const LONG area = Overlap(*rect, d.rect);
    if (area > bestArea) {
      bestArea = area;
      best = handle;
    }
  }
  if (best != 0) return best;
  if (flags == MONITOR_DEFAULTTOPRIMARY || flags == MONITOR_DEFAULTTONEAREST) return primary;
  return 0;
}
