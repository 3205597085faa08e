#include "platform/os/url_opener.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {
// A PATH holding only a fake xdg-open that writes its arguments to a file.
class FakeXdgOpen : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/marwick-xdg-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    const std::string script = folder_ + "/xdg-open";
    std::ofstream(script) << "#!/bin/sh\nprintf '%s|' \"$@\" > '" << folder_ << "/got.tmp'\n"
                          << "mv '" << folder_ << "/got.tmp' '" << folder_ << "/got'\n";
    chmod(script.c_str(), 0755);
    const char* path = std::getenv("PATH");
    savedPath_ = path != nullptr ? path : "";
    setenv("PATH", (folder_ + ":/usr/bin:/bin").c_str(), 1);
  }
  void TearDown() override {
    setenv("PATH", savedPath_.c_str(), 1);
    std::filesystem::remove_all(folder_);
  }
  // What the fake received, waiting for it a little: it runs detached from us.
  std::string Received() {
    for (int i = 0; i < 100 && !std::filesystem::exists(folder_ + "/got"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(folder_ + "/got");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::string folder_;
  std::string savedPath_;
};
}  // namespace

TEST_F(FakeXdgOpen, open_hands_the_address_to_xdg_open_as_one_argument) {
  const char* url = "https://lunavale.example/screensavers/?a=1&b=two words";
  EXPECT_GT(ShellExecuteA(0, "open", url, nullptr, nullptr, 1), 32u);
  EXPECT_EQ(Received(), std::string(url) + "|");
}

TEST_F(FakeXdgOpen, empty_option_like_or_other_verbs_are_refused_without_running_anything) {
  EXPECT_LE(ShellExecuteA(0, "open", "", nullptr, nullptr, 1), 32u);
  EXPECT_LE(ShellExecuteA(0, "open", nullptr, nullptr, nullptr, 1), 32u);
  EXPECT_LE(ShellExecuteA(0, "open", "--help", nullptr, nullptr, 1), 32u);
  EXPECT_LE(ShellExecuteA(0, "print", "https://x.example/", nullptr, nullptr, 1), 32u);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_FALSE(std::filesystem::exists(folder_ + "/got"));
}
