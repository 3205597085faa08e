// Windows, messages and timers on Windows are the system's own.
#pragma once

#include "platform/win32/win32_sdk.h"

namespace platform {
// A host's window taken into use by class: on Windows a host names its window with /p, and
// the saver makes its own child in it, so this only checks that the window exists and the
// class is registered; returns the window or 0.
HWND AttachHostWindow(HWND host, const char* className);
}  // namespace platform
