#include "settings/frame_rate_limit.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/settings_store.h"
#include "settings/registry_store.h"
#include "temp_store_folder.h"

namespace {
void StoreLimit(DWORD value) { StoreSettingsDword(kFrameRateLimitValue, value); }

using FrameRateLimit = TempStoreFolder;
}  // namespace

TEST_F(FrameRateLimit, reads_values_in_range_and_refuses_the_rest_keeping_what_was_there) {
  const struct {
    DWORD stored;
    bool accepted;
    std::uint32_t read;
  } cases[] = {
      {0, true, 0},                  // no limit: a stored choice, not "nothing stored"
      {1, true, 1},
      {30, true, 30},
      {240, true, 240},              // the highest
      {241, false, 77},
      {0xFFFFFFFFu, false, 77},      // -1 written by hand
  };
  for (const auto& c : cases) {
    StoreLimit(c.stored);
    platform::SetSettingsStoreFolderForTesting(folder_);  // a new process reads the file
    std::uint32_t fps = 77;
    EXPECT_EQ(ReadFrameRateLimit(fps), c.accepted) << "stored " << c.stored;
    EXPECT_EQ(fps, c.read) << "stored " << c.stored;
  }
}

TEST_F(FrameRateLimit, nothing_stored_keeps_the_default_and_reading_creates_no_file) {
  std::uint32_t fps = kFrameRateLimitDefault;
  EXPECT_TRUE(ReadFrameRateLimit(fps));
  EXPECT_EQ(fps, 30u);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));

  // A store that holds other settings but not this one: still the default.
  SaverSettings settings{};
  ASSERT_TRUE(WriteSettings(settings));
  platform::SetSettingsStoreFolderForTesting(folder_);
  EXPECT_TRUE(ReadFrameRateLimit(fps));
  EXPECT_EQ(fps, 30u);
}

TEST_F(FrameRateLimit, writes_values_in_range_and_refuses_others_without_touching_the_store) {
  ASSERT_EQ(WriteFrameRateLimit(60), ERROR_SUCCESS);
  const std::string saved = FileText();
  EXPECT_NE(saved.find("\"FrameRateLimit\"=dword:0000003c"), std::string::npos) << saved;
  for (std::uint32_t bad : {kFrameRateLimitMax + 1, 0xFFFFFFFFu}) {
    EXPECT_EQ(WriteFrameRateLimit(bad), ERROR_INVALID_PARAMETER) << bad;
    EXPECT_EQ(FileText(), saved) << bad;
  }
  platform::SetSettingsStoreFolderForTesting(folder_);
  std::uint32_t fps = 0;
  EXPECT_TRUE(ReadFrameRateLimit(fps));
  EXPECT_EQ(fps, 60u);
}

TEST_F(FrameRateLimit, no_limit_is_written_and_kept_when_the_other_settings_are_saved) {
  ASSERT_EQ(WriteFrameRateLimit(kFrameRateLimitNone), ERROR_SUCCESS);
  SaverSettings settings{};
  settings.MusicVolume = 50;
  ASSERT_TRUE(WriteSettings(settings));
  platform::SetSettingsStoreFolderForTesting(folder_);
  std::uint32_t fps = kFrameRateLimitDefault;
  EXPECT_TRUE(ReadFrameRateLimit(fps));
  EXPECT_EQ(fps, kFrameRateLimitNone);
}
