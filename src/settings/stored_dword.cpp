#include "settings/stored_dword.h"

#include "platform/os/settings_store.h"
#include "settings/registry_store.h"

StoredDword ReadStoredDword(const char* name, DWORD* value) {
  HKEY key = 0;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return StoredDword::Missing;
  }
  DWORD read = 0;
  DWORD type = 0;
  DWORD size = sizeof read;
  const LONG status =
      RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&read), &size);
  RegCloseKey(key);
  if (status == ERROR_FILE_NOT_FOUND) return StoredDword::Missing;
  if (status != ERROR_SUCCESS || type != REG_DWORD || size != sizeof read) {
    return StoredDword::Unreadable;
  }
  *value = read;
  return StoredDword::Read;
}

LONG WriteStoredDword(const char* name, DWORD value) {
  HKEY key = 0;
  if (const LONG opened = RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0,
                                          KEY_WRITE, nullptr, &key, nullptr);
      opened != ERROR_SUCCESS) {
    return opened;
  }
  const LONG set =
      RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
  const LONG flushed = set == ERROR_SUCCESS ? RegFlushKey(key) : set;
  const LONG closed = RegCloseKey(key);
  if (set != ERROR_SUCCESS) return set;
  return flushed != ERROR_SUCCESS ? flushed : closed;
}
