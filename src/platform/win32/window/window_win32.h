// Windows, messages and timers on Windows are the system's own.
#pragma once

#include "platform/win32/win32_sdk.h"

// The system names its icons by number.
inline HICON LoadIconA(HINSTANCE instance, int id) {
  return ::LoadIconA(instance, MAKEINTRESOURCEA(id));
}

namespace platform {
// A host's window taken into use by class (-root, -window-id): a child window of the class
// covering the host's client area, which receives the messages. 0 when the host window does
// not exist or the class is not registered.
HWND AttachHostWindow(HWND host, const char* className);
// Windows has no display connection that can go away under a run: nothing to watch.
inline void EndProcessWhenDisplayGoes() {}
// A minimised or hidden window shows nothing (the monitor's power is the shell's to follow).
inline bool WindowSeen(HWND mainWindow) {
  return ::IsWindowVisible(mainWindow) != 0 && ::IsIconic(mainWindow) == 0;
}
}  // namespace platform
