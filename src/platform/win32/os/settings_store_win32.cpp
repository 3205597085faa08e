#include "platform/os/settings_store.h"

namespace platform {
// The caller's key is below this hive; the registry keeps it, so there is no file to name.
std::string SettingsStorePath() { return "the registry (HKEY_CURRENT_USER)"; }
}  // namespace platform
