#include "platform/os/os_family.h"

#include "platform/win32/win32_sdk.h"

namespace platform {
// The family the running system reports, not the one the executable was built for.
bool SaverAsksPassword() {
  OSVERSIONINFOA version{};
  version.dwOSVersionInfoSize = sizeof version;
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#endif
  const BOOL known = GetVersionExA(&version);
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
  return known && version.dwPlatformId == VER_PLATFORM_WIN32_WINDOWS;
}
}  // namespace platform
