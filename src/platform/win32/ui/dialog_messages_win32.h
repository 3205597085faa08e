// Dialog messages, notifications and trackbar codes on Windows: the system's own, from
// windows.h and the common controls.
#pragma once

#include "platform/win32/win32_sdk.h"

#include <commctrl.h>
