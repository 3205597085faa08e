// Time on Windows: timeGetTime (winmm), Sleep and the SYSTEMTIME record are the system's
// own. The local time keeps the override the picture runs and --at pin it with, so the
// system's GetLocalTime calls reach platform::LocalTime (clock.h), which asks Windows when
// nothing is pinned.
#pragma once

#include "platform/win32/win32_sdk.h"

#include <mmsystem.h>

#define GetLocalTime platform::LocalTime
