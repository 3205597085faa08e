#include "settings/registry_store.h"

#include <gtest/gtest.h>

#include "platform/os/settings_store.h"
#include "saver_settings_values.h"
#include "support/message_box_recorder.h"
#include "temp_store_folder.h"

namespace {
// Writes values by hand, as a user editing the store would.
void Store(std::initializer_list<std::pair<const char*, DWORD>> values) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  for (const auto& [name, value] : values) {
    RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  }
  RegCloseKey(key);
}

DWORD Stored(const char* name) {
  HKEY key = 0;
  DWORD value = 0;
  DWORD size = 4;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return 0xDEADu;
  }
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
      ERROR_SUCCESS) {
    value = 0xDEADu;
  }
  RegCloseKey(key);
  return value;
}

// A new process: the file is read again, nothing of this one's memory is kept.
void Restart(const std::string& folder) { platform::SetSettingsStoreFolderForTesting(folder); }

using RegistryStore = TempStoreFolder;
}  // namespace

TEST_F(RegistryStore, a_fresh_user_keeps_the_defaults_and_the_first_read_creates_the_empty_key) {
  SaverSettings settings = ShippedDefaults();
  std::uint8_t bump = 1;
  ReadSettings(settings);
  EXPECT_EQ(ReadUseBumpWater(bump), ERROR_SUCCESS);
  EXPECT_TRUE(Same(settings, ShippedDefaults()));
  EXPECT_EQ(bump, 1);
  HKEY key = 0;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(Stored("ShowFPS"), 0xDEADu);  // nothing but the key was written
}

TEST_F(RegistryStore, booleans_read_two_as_on_one_as_off_and_anything_else_as_the_default) {
  Store({{"ShowFPS", 2}, {"ShowTime", 1}, {"Music", 0}, {"SFX", 3}, {"ExitOnMouseMove", 3},
         {"UseDesktopSettings", 1}, {"DigClock_24H", 2}, {"UseBumpWater", 0}});
  Restart(folder_);
  SaverSettings settings = ShippedDefaults();
  std::uint8_t bump = 1;
  ReadSettings(settings);
  ReadUseBumpWater(bump);
  EXPECT_EQ(settings.ShowFPS, 1);
  EXPECT_EQ(settings.ShowTime, 0);
  EXPECT_EQ(settings.Music, 1);            // 0: not stored
  EXPECT_EQ(settings.SFX, 1);              // 3: not a stored boolean
  EXPECT_EQ(settings.ExitOnMouseMove, 0);  // 3 leaves the default off
  EXPECT_EQ(settings.UseDesktopSettings, 0);
  EXPECT_EQ(settings.DigClock_24H, 1);
  EXPECT_EQ(bump, 1);
}

TEST_F(RegistryStore, numbers_take_non_zero_values_and_gamma_keeps_its_low_byte) {
  Store({{"GmCntrl", 356}, {"MusicVolume", 0}, {"Width", 1024}, {"Height", 768},
         {"BitCount", 16}, {"FSAA", 0}});
  Restart(folder_);
  SaverSettings settings = ShippedDefaults();
  ReadSettings(settings);
  EXPECT_EQ(settings.GmCntrl, 100);       // 356 & 0xFF
  EXPECT_EQ(settings.MusicVolume, 75);    // a hand-written 0 reads as the default
  EXPECT_EQ(settings.Width, 1024);
  EXPECT_EQ(settings.Height, 768);
  EXPECT_EQ(settings.BitCount, 16);
  EXPECT_EQ(settings.FSAA, 0);
}

TEST_F(RegistryStore, saved_settings_come_back_in_the_next_process_volume_one_included) {
  SaverSettings saved = ShippedDefaults();
  saved.ShowFPS = 1;
  saved.Music = 0;
  saved.MusicVolume = 1;
  saved.GmCntrl = 150;
  saved.FSAA = 4;
  saved.DigClock_24H = 1;
  EXPECT_TRUE(WriteSettings(saved));
  ASSERT_EQ(WriteUseBumpWater(0), ERROR_SUCCESS);

  Restart(folder_);
  SaverSettings read = ShippedDefaults();
  std::uint8_t bump = 1;
  ReadSettings(read);
  ReadUseBumpWater(bump);
  EXPECT_TRUE(Same(read, saved));
  EXPECT_EQ(bump, 0);
  EXPECT_EQ(Stored("Music"), 1u);  // off is stored as 1, so it is told from "not stored"
  EXPECT_EQ(Stored("ShowFPS"), 2u);
  EXPECT_EQ(Stored("GmCntrl"), 150u);
}

TEST_F(RegistryStore, an_unusable_store_leaves_the_settings_as_they_were) {
  Restart("/proc/marwick-cannot-exist");
  SaverSettings settings = ShippedDefaults();
  std::uint8_t bump = 1;
  ReadSettings(settings);
  EXPECT_NE(ReadUseBumpWater(bump), ERROR_SUCCESS);
  EXPECT_TRUE(Same(settings, ShippedDefaults()));
  MessageBoxRecorder boxes;
  EXPECT_FALSE(WriteSettings(settings));  // unsaved, and the user is told
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].caption, "Warning!");
  EXPECT_NE(boxes.shown()[0].text.find("could not be saved"), std::string::npos);
  EXPECT_NE(WriteUseBumpWater(1), ERROR_SUCCESS);
}
