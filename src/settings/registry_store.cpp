#include "settings/registry_store.h"

#include <cstdio>

#include "platform/os/message_box.h"
#include "platform/os/settings_store.h"

namespace {
// One value: 0 when it is missing or unreadable, so both mean "not stored".
DWORD Query(HKEY key, const char* name) {
  DWORD value = 0;
  DWORD type = 0;
  DWORD size = sizeof value;
  if (RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) !=
          ERROR_SUCCESS ||
      type != REG_DWORD || size != sizeof value) {
    return 0;
  }
  return value;
}

template <typename Field>
void ReadBool(HKEY key, const char* name, Field& field) {
  const DWORD stored = Query(key, name);
  if (stored == 2) field = 1;
  if (stored == 1) field = 0;
}

void ReadNumber(HKEY key, const char* name, std::int32_t& field) {
  const DWORD stored = Query(key, name);
  if (stored != 0) field = static_cast<std::int32_t>(stored);
}

void Set(HKEY key, const char* name, DWORD value) {
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

DWORD AsStoredBool(std::int32_t value) { return value != 0 ? 2u : 1u; }

// The user pressed OK and expects the choices kept: a save that failed is said, once, with
// what the store reported; the file keeps the settings saved before.
void TellNotSaved(LONG error) {
  const char* why = "the settings file could not be written";
  if (error == ERROR_WRITE_FAULT) why = "the disk is full or could not be written";
  if (error == ERROR_CANTWRITE) why = "the folder is read-only, full or cannot be made";
  if (error == ERROR_ACCESS_DENIED) why = "the settings file there cannot be read";
  char text[1024];
  std::snprintf(text, sizeof text,
                "The settings could not be saved in %s: %s.\n\nThe settings saved before are "
                "kept.",
                platform::SettingsStorePath().c_str(), why);
  MessageBoxA(0, text, "Warning!", MB_OK | MB_ICONWARNING);
}

bool g_readWithoutCreating = false;

LONG OpenKey(REGSAM access, HKEY& key) {
  if (g_readWithoutCreating && access == KEY_READ) {
    return RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, access, &key);
  }
  return RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, access, nullptr,
                         &key, nullptr);
}
}  // namespace

void ReadWithoutCreatingKey() { g_readWithoutCreating = true; }

void ReadSettings(SaverSettings& settings) {
  HKEY key = 0;
  if (OpenKey(KEY_READ, key) != ERROR_SUCCESS) return;
  ReadBool(key, "ShowFPS", settings.ShowFPS);
  ReadBool(key, "DigClock_24H", settings.DigClock_24H);
  if (const DWORD gamma = Query(key, "GmCntrl"); gamma != 0) {
    settings.GmCntrl = static_cast<std::uint8_t>(gamma & 0xFFu);
  }
  ReadBool(key, "ShowTime", settings.ShowTime);
  ReadBool(key, "ExitOnMouseMove", settings.ExitOnMouseMove);
  ReadBool(key, "SFX", settings.SFX);
  ReadBool(key, "Music", settings.Music);
  ReadNumber(key, "MusicVolume", settings.MusicVolume);
  ReadBool(key, "UseDesktopSettings", settings.UseDesktopSettings);
  ReadNumber(key, "Height", settings.Height);
  ReadNumber(key, "Width", settings.Width);
  ReadNumber(key, "BitCount", settings.BitCount);
  ReadNumber(key, "FSAA", settings.FSAA);
  RegCloseKey(key);
}

bool WriteSettings(const SaverSettings& settings) {
  HKEY key = 0;
  if (const LONG opened = OpenKey(KEY_WRITE, key); opened != ERROR_SUCCESS) {
    TellNotSaved(opened);
    return false;
  }
  Set(key, "ShowFPS", AsStoredBool(settings.ShowFPS));
  Set(key, "DigClock_24H", AsStoredBool(settings.DigClock_24H));
  Set(key, "ShowTime", AsStoredBool(settings.ShowTime));
  Set(key, "ExitOnMouseMove", AsStoredBool(settings.ExitOnMouseMove));
  Set(key, "SFX", AsStoredBool(settings.SFX));
  Set(key, "Music", AsStoredBool(settings.Music));
  Set(key, "UseDesktopSettings", AsStoredBool(settings.UseDesktopSettings));
  Set(key, "GmCntrl", settings.GmCntrl);
  Set(key, "Height", static_cast<DWORD>(settings.Height));
  Set(key, "Width", static_cast<DWORD>(settings.Width));
  Set(key, "BitCount", static_cast<DWORD>(settings.BitCount));
  Set(key, "FSAA", static_cast<DWORD>(settings.FSAA));
  Set(key, "MusicVolume", static_cast<DWORD>(settings.MusicVolume));
  const LONG flushed = RegFlushKey(key);
  RegCloseKey(key);
  if (flushed != ERROR_SUCCESS) {
    TellNotSaved(flushed);
    return false;
  }
  return true;
}

LONG ReadUseBumpWater(std::uint8_t& useBumpWater) {
  HKEY key = 0;
  if (const LONG opened = OpenKey(KEY_READ, key); opened != ERROR_SUCCESS) return opened;
  ReadBool(key, "UseBumpWater", useBumpWater);
  return RegCloseKey(key);
}

LONG WriteUseBumpWater(std::uint8_t useBumpWater) {
  HKEY key = 0;
  if (const LONG opened = OpenKey(KEY_WRITE, key); opened != ERROR_SUCCESS) return opened;
  Set(key, "UseBumpWater", AsStoredBool(useBumpWater));
  const LONG flushed = RegFlushKey(key);
  const LONG closed = RegCloseKey(key);
  return flushed != ERROR_SUCCESS ? flushed : closed;
}
