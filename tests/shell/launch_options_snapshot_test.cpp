// --at in every mode and the picture run's options: what is read, what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/launch_options.h"

namespace {
LaunchOptions Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "marwick3d");
  return ParseLaunchOptions(static_cast<int>(args.size()), args.data(), nullptr);
}
}  // namespace

TEST(SnapshotOptions, a_bare_snapshot_takes_the_defaults) {
  const LaunchOptions o = Parse({"--snapshot", "out.png"});
  ASSERT_TRUE(o.error.empty()) << o.error;
  EXPECT_TRUE(o.snapshot);
  EXPECT_EQ(o.snapshotRequest.path, "out.png");
  EXPECT_EQ(o.snapshotRequest.width, 1280u);
  EXPECT_EQ(o.snapshotRequest.height, 720u);
  EXPECT_EQ(o.snapshotRequest.seconds, 0.0);
  EXPECT_FALSE(o.seeded);
  EXPECT_FALSE(o.hasAt);
}

TEST(SnapshotOptions, every_value_is_read_in_either_spelling_and_any_order) {
  const LaunchOptions o = Parse({"--size=64X48", "--seed", "4294967295", "--at",
                                 "2009-03-05 13:30:07", "--seconds=2.5", "--snapshot=dir/p.png"});
  ASSERT_TRUE(o.error.empty()) << o.error;
  EXPECT_EQ(o.snapshotRequest.path, "dir/p.png");
  EXPECT_EQ(o.snapshotRequest.width, 64u);
  EXPECT_EQ(o.snapshotRequest.height, 48u);
  EXPECT_DOUBLE_EQ(o.snapshotRequest.seconds, 2.5);
  EXPECT_TRUE(o.seeded);
  EXPECT_EQ(o.snapshotRequest.seed, 4294967295u);
  ASSERT_TRUE(o.hasAt);
  EXPECT_EQ(o.at.wYear, 2009);
  EXPECT_EQ(o.at.wMonth, 3);
  EXPECT_EQ(o.at.wDay, 5);
  EXPECT_EQ(o.at.wHour, 13);
  EXPECT_EQ(o.at.wMinute, 30);
  EXPECT_EQ(o.at.wSecond, 7);
  EXPECT_EQ(o.commandLine, "marwick3d");  // nothing left for the Windows-style grammar
}

TEST(SnapshotOptions, at_goes_with_every_mode_and_leaves_the_mode_alone) {
  const struct { std::vector<const char*> args; SaverMode mode; bool hosted; } cases[] = {
      {{"/s", "--at", "2009-03-05 23:30:00"}, Saver, false},
      {{"--at", "2009-03-05 23:30:00", "/t"}, SaverMode::Test, false},
      {{"-root", "--at=2009-03-05 23:30:00"}, Saver, true},
      {{"--at", "2009-03-05 23:30:00"}, Config, false},
  };
  for (const auto& c : cases) {
    const LaunchOptions o = Parse(c.args);
    ASSERT_TRUE(o.error.empty()) << o.error;
    EXPECT_TRUE(o.hasAt);
    EXPECT_EQ(o.at.wHour, 23);
    EXPECT_FALSE(o.snapshot);
    const LaunchDecision d = DecideLaunch(o);
    EXPECT_EQ(d.mode, c.mode) << o.commandLine;
    EXPECT_EQ(d.hosted, c.hosted) << o.commandLine;
  }
}

TEST(SnapshotOptions, bad_values_and_combinations_are_usage_errors) {
  const struct { std::vector<const char*> args; const char* says; } cases[] = {
      {{"--snapshot"}, "needs a value"},
      {{"--snapshot", ""}, "needs a file name"},
      {{"--snapshot", "--size", "64x48"}, "needs a file name"},
      {{"--snapshot", "a.png", "--size", "0x0"}, "is not a size"},
      {{"--snapshot", "a.png", "--size", "640x0"}, "is not a size"},
      {{"--snapshot", "a.png", "--size", "640"}, "is not a size"},
      {{"--snapshot", "a.png", "--size", "640x480x2"}, "is not a size"},
      {{"--snapshot", "a.png", "--size", "-640x480"}, "is not a size"},
      {{"--snapshot", "a.png", "--size", "8193x100"}, "is not a size"},
      {{"--snapshot", "a.png", "--size", "99999999999999999999x1"}, "is not a size"},
      {{"--snapshot", "a.png", "--seconds", "-1"}, "is not a number of seconds"},
      {{"--snapshot", "a.png", "--seconds", "nan"}, "is not a number of seconds"},
      {{"--snapshot", "a.png", "--seconds", "inf"}, "is not a number of seconds"},
      {{"--snapshot", "a.png", "--seconds", "1e9"}, "is not a number of seconds"},
      {{"--snapshot", "a.png", "--seconds", "2s"}, "is not a number of seconds"},
      {{"--snapshot", "a.png", "--seed", "-1"}, "is not a seed"},
      {{"--snapshot", "a.png", "--seed", "4294967296"}, "is not a seed"},
      {{"--snapshot", "a.png", "--seed", "0x10"}, "is not a seed"},
      {{"--at", "2009-02-30 10:00:00"}, "is not a local time"},
      {{"--at", "13:30"}, "is not a local time"},
      {{"--size", "64x48"}, "'--size' needs --snapshot"},
      {{"--seconds", "1"}, "'--seconds' needs --snapshot"},
      {{"--seed=1"}, "'--seed=1' needs --snapshot"},
      {{"--snapshot", "a.png", "/s"}, "does not go with '/s'"},
      {{"/p", "77", "--snapshot", "a.png"}, "does not go with '/p'"},
      {{"--snapshot", "a.png", "-root"}, "does not go with '-root'"},
      {{"-window-id", "5", "--snapshot", "a.png"}, "does not go with '-window-id'"},
  };
  for (const auto& c : cases) {
    const LaunchOptions o = Parse(c.args);
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    EXPECT_NE(o.error.find(c.says), std::string::npos) << line << "-> '" << o.error << "'";
  }
}

TEST(SnapshotOptions, seconds_become_whole_40_ms_frames) {
  const struct { double seconds; std::uint64_t steps; } cases[] = {
      {0, 0}, {0.019, 0}, {0.02, 1}, {0.04, 1}, {1, 25}, {2.5, 63}, {86400, 2160000},
  };
  for (const auto& c : cases) {
    SnapshotRequest r;
    r.seconds = c.seconds;
    EXPECT_EQ(r.Steps(), c.steps) << c.seconds;
  }
}
