#include "settings/idle_daemon_delay.h"

#include "platform/os/settings_store.h"
#include "settings/stored_dword.h"

bool ReadIdleDaemonDelay(std::uint32_t& seconds) {
  DWORD value = 0;
  // Another type or size, or 0, is what the store means by "not stored".
  if (ReadStoredDword(kIdleDaemonDelayValue, &value) != StoredDword::Read || value == 0) return true;
  if (value < kIdleDaemonDelayMin || value > kIdleDaemonDelayMax) return false;
  seconds = value;
  return true;
}

LONG WriteIdleDaemonDelay(std::uint32_t seconds) {
  if (seconds < kIdleDaemonDelayMin || seconds > kIdleDaemonDelayMax) return ERROR_INVALID_PARAMETER;
  return WriteStoredDword(kIdleDaemonDelayValue, seconds);
}
