#include "shell/command_line.h"

#include <gtest/gtest.h>

namespace {
struct Case {
  const char* commandLine;
  SaverMode mode;
  HWND host;
};

const Case kCases[] = {
    {"m.scr", Config, 0},
    {"m.scr ", Config, 0},
    {"", Config, 0},
    {"m.scr /c", Config, 0},
    {"m.scr /c:1234", Config, 1234},
    {"m.scr /c 1234", Config, 1234},
    {"m.scr /C:77", Config, 77},
    {"m.scr /p 1234", Preview, 1234},
    {"m.scr /P1234", Preview, 1234},
    {"m.scr /p", Preview, 0},
    {"m.scr /p some words then 56", Preview, 56},
    {"m.scr /s", Saver, 0},
    {"m.scr /S", Saver, 0},
    {"m.scr -s", Saver, 0},
    {"m.scr /x", Saver, 0},
    {"m.scr /save", Saver, 0},
    {"m.scr /", Saver, 0},
    {"m.scr /t", Test, 0},
    {"m.scr /T 99", Test, 0},  // no number is read for the test run
    {"m.scr /a 1234", ChangePassword, 1234},
    {"m.scr /A:5", ChangePassword, 5},
    {"\"C:\\My Savers\\my-saver.scr\" /s", Saver, 0},
    {"\"C:\\My Savers\\my-saver.scr\" /p 42", Preview, 42},
    {"\"C:\\My-Savers\\m.scr\"", Config, 0},
    {"m.scr foo-s", Saver, 0},    // the first hyphen after the program name decides
    {"m.scr foo-p 7", Preview, 7},
    {"my-saver.scr /c", Config, 0},  // an unquoted name is skipped up to the first blank...
    {"m.scr  /p 3", Preview, 3},   // ...and only one blank, the rest is scanned
    {"m.scr /p 99999999999", Preview, 0xFFFFFFFFu},  // saturates, never overflows
    {"/usr/lib/m -window-id 5", Saver, 0},  // the raw grammar: -w is a saver switch
};

class ParseCommandLineTable : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(ParseCommandLineTable, gives_the_mode_and_host_window) {
  const Case& c = GetParam();
  HWND host = 0xDEAD;
  bool found = false;
  EXPECT_EQ(ParseCommandLine(c.commandLine, host, &found), c.mode);
  EXPECT_EQ(host, c.host);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParseCommandLineTable, ::testing::ValuesIn(kCases));

TEST(ParseCommandLine, tells_whether_a_switch_was_found) {
  HWND host = 0;
  bool found = true;
  ParseCommandLine("m.scr", host, &found);
  EXPECT_FALSE(found);
  ParseCommandLine("m.scr /c", host, &found);
  EXPECT_TRUE(found);
}
