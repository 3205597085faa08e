#include "settings/idle_daemon_delay.h"

#include "platform/os/settings_store.h"
#include "settings/registry_store.h"

bool ReadIdleDaemonDelay(std::uint32_t& seconds) {
  HKEY key = 0;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return true;
  }
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  const LONG read = RegQueryValueExA(key, kIdleDaemonDelayValue, nullptr, &type,
                                     reinterpret_cast<BYTE*>(&value), &size);
  RegCloseKey(key);
  if (read != ERROR_SUCCESS || type != REG_DWORD || size != sizeof value || value == 0) return true;
  if (value < kIdleDaemonDelayMin || value > kIdleDaemonDelayMax) return false;
  seconds = value;
  return true;
}

LONG WriteIdleDaemonDelay(std::uint32_t seconds) {
  if (seconds < kIdleDaemonDelayMin || seconds > kIdleDaemonDelayMax) return ERROR_INVALID_PARAMETER;
  HKEY key = 0;
  if (const LONG opened = RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0,
                                          KEY_WRITE, nullptr, &key, nullptr);
      opened != ERROR_SUCCESS) {
    return opened;
  }
  const DWORD value = seconds;
  RegSetValueExA(key, kIdleDaemonDelayValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                 sizeof value);
  const LONG flushed = RegFlushKey(key);
  const LONG closed = RegCloseKey(key);
  return flushed != ERROR_SUCCESS ? flushed : closed;
}
