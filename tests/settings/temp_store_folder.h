// Points the settings store at a fresh temporary folder for one test, and back afterwards.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/settings_store.h"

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
