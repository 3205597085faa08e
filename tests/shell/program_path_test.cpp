#include "shell/program_path.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
// The C runtime's split of an unquoted line: at runs of blanks (the cases hold no quotes
// beyond a leading quoted path, which stays whole).
std::vector<std::string> RuntimeSplit(const std::string& line) {
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && line[i] == ' ') ++i;
    if (i >= line.size()) break;
    std::string arg;
    if (line[i] == '"') {
      const std::size_t end = line.find('"', i + 1);
      arg = line.substr(i + 1, end - i - 1);
      i = end + 1;
    } else {
      while (i < line.size() && line[i] != ' ') arg += line[i++];
    }
    args.push_back(arg);
  }
  return args;
}

struct Case {
  const char* line;
  const char* longPath;
  const char* shortPath;
  int continuation;
};

const Case kCases[] = {
    // The path as the module's long name, any case: its blanks' pieces are skipped.
    {R"(C:\Program Files\Screen-Savers\marwick3d.scr /c)", R"(C:\Program Files\Screen-Savers\marwick3d.scr)",
     R"(C:\PROGRA~1\SCREEN~1\MARWIC~1.SCR)", 1},
    {R"(c:\program files\screen-savers\MARWICK3D.SCR /s)", R"(C:\Program Files\Screen-Savers\marwick3d.scr)",
     nullptr, 1},
    {R"(C:\My Savers\a -b\marwick3d.scr /p 42)", R"(C:\My Savers\a -b\marwick3d.scr)", nullptr, 2},
    // Quoted, short, or without blanks: argv[0] is the whole path already.
    {R"("C:\Program Files\Screen-Savers\marwick3d.scr" /c)", R"(C:\Program Files\Screen-Savers\marwick3d.scr)",
     nullptr, 0},
    {R"(C:\PROGRA~1\SCREEN~1\MARWIC~1.SCR /s)", R"(C:\Program Files\Screen-Savers\marwick3d.scr)",
     R"(C:\PROGRA~1\SCREEN~1\MARWIC~1.SCR)", 0},
    {R"(marwick3d.scr /s)", R"(C:\Windows\marwick3d.scr)", nullptr, 0},
    // Another form of the path than the module's: up to the argument that names the program.
    {R"(C:\Program Files\Screen-Savers\marwick3d.scr /c)", R"(D:\elsewhere\marwick3d.scr)", nullptr, 1},
    {R"(C:\Program Files\Screen-Savers\marwick3d.exe --snapshot x.png)", nullptr, nullptr, 1},
    // A switch after a folder with no program named is not taken for part of the path.
    {R"(C:\Savers /s)", nullptr, nullptr, 0},
    {R"(C:\Savers --snapshot C:\out.exe)", nullptr, nullptr, 0},
    // Nothing after the path: nothing to skip, and never past the last argument.
    {R"(C:\Program Files\marwick3d.scr)", R"(C:\Program Files\marwick3d.scr)", nullptr, 1},
};

class ProgramPathTable : public ::testing::TestWithParam<Case> {};
}  // namespace

TEST_P(ProgramPathTable, skips_what_the_runtime_split_off_the_program_path) {
  const Case& c = GetParam();
  const std::vector<std::string> args = RuntimeSplit(c.line);
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  const char* paths[] = {c.longPath, c.shortPath};
  EXPECT_EQ(ProgramPathContinuation(c.line, paths, 2, static_cast<int>(argv.size()), argv.data()),
            c.continuation)
      << c.line;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramPathTable, ::testing::ValuesIn(kCases));
