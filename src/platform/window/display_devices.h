// Display devices and monitors (Win32 shape), over XRandR's monitors on X11.
//
//   DISPLAY_DEVICEA dev{};  dev.cb = sizeof dev;
//   for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &dev, 0); ++i) {
//     DISPLAY_DEVICEA mon{};  mon.cb = sizeof mon;
//     EnumDisplayDevicesA(dev.DeviceName, 0, &mon, 0);    // its first monitor, if any
//     DEVMODEA mode{};  mode.dmSize = sizeof mode;
//     EnumDisplaySettingsA(dev.DeviceName, ENUM_CURRENT_SETTINGS, &mode);
//     RECT r{mode.dmPosition.x, mode.dmPosition.y, ...};
//     HMONITOR m = MonitorFromRect(&r, MONITOR_DEFAULTTONULL);
//   }
//
// On X11 each active RandR monitor is one device, "\\.\DISPLAY1", "\\.\DISPLAY2", ... in the
// server's order, with one monitor below it; the primary one (or the first, when none is
// marked) has DISPLAY_DEVICE_PRIMARY_DEVICE. Positions are virtual-screen pixels: the
// primary monitor's top-left corner is (0, 0), as on Win32, and windows are placed in the
// same coordinates. Without RandR one device, "DISPLAY", covers the screen.
// The list is read again at every enumeration that starts at index 0, so monitors added,
// removed or resized while running are seen by the next enumeration.
// Without a display (headless) the compatibility answer of a system without the multi-monitor
// functions is given: one device "DISPLAY", attached and primary, no monitor below it, and a
// monitor handle for the primary screen only (tests can set other devices).
#pragma once
#include "platform/window/window.h"

#if !defined(_WIN32)  // on Windows: the system's own, from windows.h

using HMONITOR = std::uintptr_t;

struct DISPLAY_DEVICEA {
  DWORD cb;
  char DeviceName[32];
  char DeviceString[128];
  DWORD StateFlags;
  char DeviceID[128];
  char DeviceKey[128];
};

constexpr DWORD DISPLAY_DEVICE_ATTACHED_TO_DESKTOP = 0x00000001u;
constexpr DWORD DISPLAY_DEVICE_MULTI_DRIVER = 0x00000002u;
constexpr DWORD DISPLAY_DEVICE_PRIMARY_DEVICE = 0x00000004u;
constexpr DWORD DISPLAY_DEVICE_MIRRORING_DRIVER = 0x00000008u;

struct POINTL {
  LONG x, y;
};

// The fields of a display mode this layer fills.
struct DEVMODEA {
  WORD dmSize;
  DWORD dmFields;
  POINTL dmPosition;        // virtual-screen position of the device's top-left corner
  DWORD dmBitsPerPel;
  DWORD dmPelsWidth;
  DWORD dmPelsHeight;
  DWORD dmDisplayFrequency; // Hz; 60 when the server does not say
};

constexpr DWORD DM_POSITION = 0x00000020u;
constexpr DWORD DM_BITSPERPEL = 0x00040000u;
constexpr DWORD DM_PELSWIDTH = 0x00080000u;
constexpr DWORD DM_PELSHEIGHT = 0x00100000u;
constexpr DWORD DM_DISPLAYFREQUENCY = 0x00400000u;
constexpr DWORD ENUM_CURRENT_SETTINGS = 0xFFFFFFFFu;

constexpr DWORD MONITOR_DEFAULTTONULL = 0;
constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;

// device null: the display device number `index`; else monitor `index` of that device.
BOOL EnumDisplayDevicesA(const char* device, DWORD index, DISPLAY_DEVICEA* out, DWORD flags);
// Only ENUM_CURRENT_SETTINGS is answered; device null means the primary one.
BOOL EnumDisplaySettingsA(const char* device, DWORD modeNum, DEVMODEA* out);
// The monitor with the largest overlap with the rectangle, else as `flags` say.
HMONITOR MonitorFromRect(const RECT* rect, DWORD flags);
#endif  // !_WIN32
