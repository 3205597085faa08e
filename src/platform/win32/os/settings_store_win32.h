// Settings on Windows live in the registry itself (HKEY_CURRENT_USER).
#pragma once

#include <string>

#include "platform/win32/win32_sdk.h"

namespace platform {
// Where the settings are, for messages: the registry key's full name.
std::string SettingsStorePath();
}  // namespace platform
