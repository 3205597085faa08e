#include "platform/os/os_family.h"

namespace platform {
bool SaverAsksPassword() { return false; }  // the desktop's lock screen asks
}  // namespace platform
