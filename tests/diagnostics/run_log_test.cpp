#include "diagnostics/run_log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/message_box_recorder.h"

namespace {
namespace fs = std::filesystem;

class RunLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("runlog-" + std::to_string(getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    path_ = (dir_ / "Saver_Log.txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  fs::path dir_;
  std::string path_;
};
}  // namespace

TEST_F(RunLogTest, switched_off_it_creates_no_file) {
  RunLog log;
  log.SetEnabled(false);
  log.Open(path_.c_str());
  log.Write("Create D3D_Device Complete");
  log.Close();
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(RunLogTest, switched_on_it_writes_flushed_lines_between_header_and_footer) {
  RunLog log;
  log.Open(path_.c_str());
  log.Write("\xD1reate D3D complete");
  EXPECT_EQ(Contents(), "Log started\n\n\xD1reate D3D complete\n");  // flushed at once
  log.Write("Cant get\nmulti-line");
  log.Close();
  EXPECT_EQ(Contents(),
            "Log started\n\n\xD1reate D3D complete\nCant get\nmulti-line\n\nLog finished\n");
  log.Write("after close");
  EXPECT_EQ(Contents().find("after close"), std::string::npos);
}

TEST_F(RunLogTest, a_second_run_truncates_the_first) {
  {
    RunLog first;
    first.Open(path_.c_str());
    first.Write("first run");
    first.Close();
  }
  RunLog second;
  second.Open(path_.c_str());
  second.Write("second run");
  second.Close();
  const std::string text = Contents();
  EXPECT_EQ(text.find("first run"), std::string::npos);
  EXPECT_NE(text.find("second run"), std::string::npos);
}

TEST_F(RunLogTest, an_unopenable_file_warns_once_and_ignores_writes) {
  MessageBoxRecorder boxes;
  RunLog log;
  const std::string bad = (dir_ / "missing-folder" / "Saver_Log.txt").string();
  log.Open(bad.c_str());
  log.Write("ignored");
  log.Close();
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, "Cant create log  file");
  EXPECT_EQ(boxes.shown()[0].caption, "Warning");
  EXPECT_FALSE(log.isOpen());
  EXPECT_FALSE(fs::exists(bad));
}
