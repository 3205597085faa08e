#include "settings/frame_rate_limit.h"

#include "platform/os/settings_store.h"
#include "settings/stored_dword.h"

bool ReadFrameRateLimit(std::uint32_t& fps) {
  DWORD value = 0;
  switch (ReadStoredDword(kFrameRateLimitValue, &value)) {
    case StoredDword::Missing: return true;
    // Unlike the idle delay, 0 is a choice here, so a value of another type or size cannot be
    // passed over as "not stored": it is refused like one out of range.
    case StoredDword::Unreadable: return false;
    case StoredDword::Read: break;
  }
  if (value > kFrameRateLimitMax) return false;
  fps = value;
  return true;
}

LONG WriteFrameRateLimit(std::uint32_t fps) {
  if (fps > kFrameRateLimitMax) return ERROR_INVALID_PARAMETER;
  return WriteStoredDword(kFrameRateLimitValue, fps);
}
