// Finding a top-level window of the desktop by its exact title (Win32 FindWindowA with a
// title and no class). Titles compare as UTF-8 (_NET_WM_NAME) or Latin-1 (WM_NAME).
#pragma once
#include "platform/os/types.h"

namespace platform {
// The first top-level window titled `utf8Title`, or 0 when there is none or no display.
HWND FindTopLevelWindowByTitle(const char* utf8Title);
}  // namespace platform
