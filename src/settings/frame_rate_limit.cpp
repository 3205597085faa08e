#include "settings/frame_rate_limit.h"

#include "platform/os/settings_store.h"
#include "settings/registry_store.h"

bool ReadFrameRateLimit(std::uint32_t& fps) {
  HKEY key = 0;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return true;
  }
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  const LONG read = RegQueryValueExA(key, kFrameRateLimitValue, nullptr, &type,
                                     reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (read == ERROR_FILE_NOT_FOUND) return true;
  // Unlike the idle delay, 0 is a choice here, so a value of another type or size cannot be
  // passed over as "not stored": it is refused like one out of range.
  if (read != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value) return false;
  if (value > kFrameRateLimitMax) return false;
  fps = value;
  return true;
}

LONG WriteFrameRateLimit(std::uint32_t fps) {
  if (fps > kFrameRateLimitMax) return ERROR_INVALID_PARAMETER;
  HKEY key = 0;
  if (const LONG opened = RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0,
                                          KEY_WRITE, nullptr, &key, nullptr);
      opened != ERROR_SUCCESS) {
    return opened;
  }
  const DWORD value = fps;
  const LONG set = RegSetValueExA(key, kFrameRateLimitValue, 0, REG_DWORD,
                                  reinterpret_cast<const BYTE*>(&value), sizeof value);
  const LONG flushed = set == ERROR_SUCCESS ? RegFlushKey(key) : set;
  const LONG closed = RegCloseKey(key);
  if (set != ERROR_SUCCESS) return set;
  return flushed != ERROR_SUCCESS ? flushed : closed;
}
