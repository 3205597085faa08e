#include "settings/idle_daemon_delay.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/settings_store.h"
#include "settings/registry_store.h"
#include "temp_store_folder.h"

namespace {
void StoreDelay(DWORD value) { StoreSettingsDword(kIdleDaemonDelayValue, value); }

using IdleDaemonDelay = TempStoreFolder;
}  // namespace

TEST_F(IdleDaemonDelay, reads_values_in_range_and_refuses_the_rest_keeping_what_was_there) {
  const struct {
    DWORD stored;
    bool accepted;
    std::uint32_t read;
  } cases[] = {
      {0, true, 77},                     // the store's "not stored"
      {1, true, 1},                      // the shortest: a few seconds are allowed
      {5, true, 5},
      {240, true, 240},
      {86400, true, 86400},              // a day
      {86401, false, 77},
      {0xFFFFFFFFu, false, 77},          // -1 written by hand
  };
  for (const auto& c : cases) {
    StoreDelay(c.stored);
    platform::SetSettingsStoreFolderForTesting(folder_);  // a new process reads the file
    std::uint32_t seconds = 77;
    EXPECT_EQ(ReadIdleDaemonDelay(seconds), c.accepted) << "stored " << c.stored;
    EXPECT_EQ(seconds, c.read) << "stored " << c.stored;
  }
}

TEST_F(IdleDaemonDelay, nothing_stored_keeps_the_default_and_reading_creates_no_file) {
  std::uint32_t seconds = kIdleDaemonDelayDefault;
  EXPECT_TRUE(ReadIdleDaemonDelay(seconds));
  EXPECT_EQ(seconds, kIdleDaemonDelayDefault);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));
  // The default starts the saver before GNOME's default idle-delay of 300 s.
  EXPECT_LT(kIdleDaemonDelayDefault, 300u);
}

TEST_F(IdleDaemonDelay, writes_values_in_range_and_refuses_others_without_touching_the_store) {
  ASSERT_EQ(WriteIdleDaemonDelay(90), ERROR_SUCCESS);
  const std::string saved = FileText();
  EXPECT_NE(saved.find("\"IdleDaemonDelaySeconds\"=dword:0000005a"), std::string::npos) << saved;
  for (std::uint32_t bad : {0u, kIdleDaemonDelayMax + 1}) {
    EXPECT_EQ(WriteIdleDaemonDelay(bad), ERROR_INVALID_PARAMETER) << bad;
    EXPECT_EQ(FileText(), saved) << bad;
  }
  platform::SetSettingsStoreFolderForTesting(folder_);
  std::uint32_t seconds = 0;
  EXPECT_TRUE(ReadIdleDaemonDelay(seconds));
  EXPECT_EQ(seconds, 90u);
}

TEST_F(IdleDaemonDelay, is_kept_beside_the_other_settings_when_they_are_saved) {
  ASSERT_EQ(WriteIdleDaemonDelay(30), ERROR_SUCCESS);
  SaverSettings settings{};
  settings.MusicVolume = 50;
  ASSERT_TRUE(WriteSettings(settings));
  platform::SetSettingsStoreFolderForTesting(folder_);
  std::uint32_t seconds = 0;
  EXPECT_TRUE(ReadIdleDaemonDelay(seconds));
  EXPECT_EQ(seconds, 30u);
}
