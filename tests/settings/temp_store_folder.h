// Points the settings store at a fresh temporary folder for one test, and back afterwards.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/settings_store.h"
#include "settings/registry_store.h"

// Puts a DWORD under the settings key as another program (or an older build) would.
inline void StoreSettingsDword(const char* name, DWORD value) {
  HKEY key = 0;
  ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_WRITE,
                            nullptr, &key, nullptr),
            ERROR_SUCCESS);
  RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
  RegCloseKey(key);
}

class TempStoreFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/marwick-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    platform::SetSettingsStoreFolderForTesting(folder_);
  }
  void TearDown() override {
    platform::SetSettingsStoreFolderForTesting("");
    std::filesystem::remove_all(folder_);
  }

  std::string FilePath() const { return folder_ + "/settings"; }
  std::string FileText() const {
    std::ifstream in(FilePath(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  void WriteFileText(const std::string& text) const {
    std::ofstream(FilePath(), std::ios::binary) << text;
  }

  std::string folder_;
};
