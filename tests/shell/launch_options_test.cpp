#include "shell/launch_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
LaunchOptions Parse(std::vector<const char*> args, const char* env = nullptr) {
  args.insert(args.begin(), "marwick3d");
  return ParseLaunchOptions(static_cast<int>(args.size()), args.data(), env);
}

struct Case {
  std::vector<const char*> args;
  const char* env;
  SaverMode mode;
  HWND host;
  bool hosted;
};
}  // namespace

TEST(LaunchOptions, windows_switches_decide_before_the_hosts_conventions) {
  const Case cases[] = {
      {{}, nullptr, Config, 0, false},
      {{"/s"}, nullptr, Saver, 0, false},
      {{"/p", "1234"}, nullptr, Preview, 1234, false},
      {{"-s"}, nullptr, Saver, 0, false},
      {{"-root"}, nullptr, Saver, 0, true},
      {{"--root"}, nullptr, Saver, 0, true},
      {{"-window-id", "0x2a"}, nullptr, Saver, 42, true},
      {{"--window-id", "77"}, nullptr, Saver, 77, true},
      {{"--window-id", "010"}, nullptr, Saver, 10, true},  // decimal, not octal
      {{"--window-id=0x10"}, nullptr, Saver, 16, true},
      {{}, "0x400007", Saver, 0x400007, true},       // xsecurelock: no argument at all
      {{"/c"}, "0x400007", Config, 0, false},        // a switch still decides
      {{"-window-id", "9", "/t"}, nullptr, SaverMode::Test, 0, false},
      {{"-window"}, nullptr, SaverMode::Test, 0, false},
      {{"-root", "-fps", "-delay", "20000", "-visual", "default"}, nullptr, Saver, 0, true},
      {{}, "garbage", Config, 0, false},             // a garbled variable is ignored
  };
  for (const Case& c : cases) {
    const LaunchOptions o = Parse(c.args, c.env);
    ASSERT_TRUE(o.error.empty()) << o.error;
    const LaunchDecision d = DecideLaunch(o);
    EXPECT_EQ(d.mode, c.mode) << o.commandLine;
    EXPECT_EQ(d.hostWindow, c.host) << o.commandLine;
    EXPECT_EQ(d.hosted, c.hosted) << o.commandLine;
  }
}

TEST(LaunchOptions, a_garbled_host_window_variable_is_named_and_ignored) {
  for (const char* value : {"garbage", "0x", "-1", "0", "0x100000000", "12abc",
                            "-4294967295", " 42", "+42", "0x-1", "0x 1"}) {
    const LaunchOptions o = Parse({}, value);
    EXPECT_TRUE(o.error.empty()) << value;
    EXPECT_EQ(o.windowId, 0u) << value;
    EXPECT_NE(o.notice.find(value), std::string::npos) << value << ": " << o.notice;
  }
  EXPECT_EQ(Parse({}, "0x400007").notice, "");
  EXPECT_EQ(Parse({"-window-id", "5"}, "garbage").notice, "");  // the switch decides
}

TEST(LaunchOptions, host_options_are_read_and_removed_from_the_windows_command_line) {
  const LaunchOptions o = Parse({"-root", "-fps", "-delay", "20000", "-visual", "default"});
  EXPECT_TRUE(o.root);
  EXPECT_TRUE(o.fps);
  EXPECT_EQ(o.delayMicroseconds, 20000);
  EXPECT_EQ(o.visual, "default");
  EXPECT_EQ(o.commandLine, "marwick3d");
}

TEST(LaunchOptions, the_program_name_is_quoted_when_it_holds_a_blank) {
  const char* args[] = {"/opt/my savers/marwick3d", "/p", "5"};
  const LaunchOptions o = ParseLaunchOptions(3, args, nullptr);
  EXPECT_EQ(o.commandLine, "\"/opt/my savers/marwick3d\" /p 5");
  EXPECT_EQ(DecideLaunch(o).mode, Preview);
}

TEST(LaunchOptions, no_program_name_takes_the_switch_with_it) {
  // exec -a NAME: the name is whatever the caller chose, empty or full of quotes.
  for (const char* name : {"", "\"", "say \"hi\" now", "\"marwick3d", " ", "/c", "-p 5"}) {
    const char* saver[] = {name, "/s"};
    EXPECT_EQ(DecideLaunch(ParseLaunchOptions(2, saver, nullptr)).mode, Saver) << "[" << name << "]";
    const char* preview[] = {name, "/p", "77"};
    const LaunchDecision d = DecideLaunch(ParseLaunchOptions(3, preview, nullptr));
    EXPECT_EQ(d.mode, Preview) << "[" << name << "]";
    EXPECT_EQ(d.hostWindow, platform::WindowFromNumber(77)) << "[" << name << "]";
  }
}

TEST(LaunchOptions, usage_errors) {
  EXPECT_NE(Parse({"--bogus"}).error, "");
  EXPECT_NE(Parse({"-window-id"}).error, "");           // value missing
  EXPECT_NE(Parse({"-window-id", "zero"}).error, "");
  EXPECT_NE(Parse({"-window-id", "0"}).error, "");
  EXPECT_NE(Parse({"-delay", "-5"}).error, "");
  EXPECT_NE(Parse({"--fps=1"}).error, "");
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  // One dash is a Windows-style switch: -h means Saver, not help.
  const LaunchOptions h = Parse({"-h"});
  EXPECT_FALSE(h.help);
  EXPECT_EQ(DecideLaunch(h).mode, Saver);
}

TEST(LaunchOptions, the_xscreensaver_list_switches_stand_alone) {
  EXPECT_TRUE(Parse({"--install-xscreensaver"}).installXscreensaver);
  const LaunchOptions off = Parse({"--uninstall-xscreensaver"});
  EXPECT_TRUE(off.uninstallXscreensaver);
  EXPECT_FALSE(off.installXscreensaver);
  EXPECT_EQ(off.error, "");
  // One dash is a Windows-style switch, never the list edit.
  EXPECT_FALSE(Parse({"-install-xscreensaver"}).installXscreensaver);
  for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
           {"--install-xscreensaver", "--uninstall-xscreensaver"},
           {"--install-xscreensaver", "-root"},
           {"/s", "--uninstall-xscreensaver"},
           {"--install-xscreensaver", "--snapshot", "x.png"},
           {"--install-xscreensaver=yes"}}) {
    EXPECT_NE(Parse(args).error, "") << args[0] << ' ' << (args.size() > 1 ? args[1] : "");
  }
}

TEST(LaunchOptions, the_wayland_switches) {
  EXPECT_EQ(Parse({"/s"}).windowSystem, WindowSystemChoice::Automatic);
  EXPECT_EQ(Parse({"/s", "--x11"}).windowSystem, WindowSystemChoice::X11);
  EXPECT_EQ(Parse({"--wayland", "/t"}).windowSystem, WindowSystemChoice::Wayland);
  const LaunchOptions background = Parse({"--background", "--at", "2009-03-05 13:30:00"});
  ASSERT_EQ(background.error, "");
  EXPECT_TRUE(background.background);
  EXPECT_EQ(DecideLaunch(background).mode, Saver);
  EXPECT_FALSE(DecideLaunch(background).hosted);
  EXPECT_TRUE(Parse({"--idle-daemon"}).idleDaemon);
  EXPECT_TRUE(Parse({"--stop"}).stop);
  EXPECT_FALSE(Parse({"-stop"}).stop);  // one dash: a Windows-style switch, as -s is
  const LaunchOptions print = Parse({"--install-wayland"});
  EXPECT_TRUE(print.installWayland);
  EXPECT_EQ(print.waylandIdleTool, "");
  EXPECT_EQ(Parse({"--install-wayland=hypridle"}).waylandIdleTool, "hypridle");
  for (const std::vector<const char*>& args : std::vector<std::vector<const char*>>{
           {"--x11", "--wayland"},
           {"--background", "/s"},
           {"--background", "--idle-daemon"},
           {"--idle-daemon", "--snapshot", "x.png"},
           {"--stop", "/s"},
           {"--stop", "--idle-daemon"},
           {"--stop=now"},
           {"-root", "--wayland"},
           {"--background=yes"},
           {"--install-wayland", "/s"},
           {"--install-wayland", "--install-xscreensaver"},
           {"--install-wayland=sway", "--wayland"}}) {
    EXPECT_NE(Parse(args).error, "") << args[0] << ' ' << args[1 % args.size()];
  }
}

TEST(LaunchOptions, render_scale_is_auto_by_default_a_fixed_number_or_a_usage_error) {
  const LaunchOptions none = Parse({"-root"});
  EXPECT_TRUE(none.renderScale.automatic);
  EXPECT_FALSE(none.hasRenderScale);
  struct Case {
    std::vector<const char*> args;
    bool automatic;
    float fixed;
  } good[] = {{{"-root", "-render-scale", "auto"}, true, 1.0f},
              {{"/s", "--render-scale", "0.5"}, false, 0.5f},
              {{"--render-scale=0.75", "/t"}, false, 0.75f},
              {{"-window", "-render-scale", "1"}, false, 1.0f}};
  for (const Case& c : good) {
    const LaunchOptions o = Parse(c.args);
    EXPECT_EQ(o.error, "") << c.args[1];
    EXPECT_TRUE(o.hasRenderScale);
    EXPECT_EQ(o.renderScale.automatic, c.automatic);
    if (!c.automatic) {
      EXPECT_FLOAT_EQ(o.renderScale.fixed, c.fixed);
    }
    EXPECT_EQ(o.commandLine.find("render"), std::string::npos) << "taken off the Windows-style line";
  }
  for (const char* bad : {"0.49", "1.01", "0", "half", "", "0.7x", "-1", "nan"}) {
    EXPECT_NE(Parse({"-root", "--render-scale", bad}).error, "") << bad;
  }
  EXPECT_NE(Parse({"--snapshot", "x.png", "--render-scale", "0.5"}).error, "")
      << "pictures are drawn at full size";
  EXPECT_NE(LaunchUsage().find("--render-scale auto|0.5..1"), std::string::npos);
}

TEST(LaunchOptions, max_fps_is_the_stored_setting_by_default_a_limit_or_a_usage_error) {
  const struct {
    std::vector<const char*> args;
    int maxFps;  // -1: not given, the stored setting decides
    SaverMode mode;
  } good[] = {{{"/s"}, -1, Saver},
              {{"/s", "--max-fps", "0"}, 0, Saver},        // no limit
              {{"--max-fps=240", "-root"}, 240, Saver},    // the highest
              {{"-window", "--max-fps", "1"}, 1, SaverMode::Test},
              {{"--max-fps", "60", "/p", "77"}, 60, Preview},
              {{"--max-fps", "030"}, 30, Config},           // decimal, not octal
              {{"--max-fps", "15", "--max-fps", "20", "/s"}, 20, Saver}};  // the last one
  for (const auto& c : good) {
    const LaunchOptions o = Parse(c.args);
    ASSERT_EQ(o.error, "") << c.args[0];
    EXPECT_EQ(o.maxFps, c.maxFps) << c.args[0];
    EXPECT_EQ(o.commandLine.find("fps"), std::string::npos) << "taken off the Windows-style line";
    const LaunchDecision d = DecideLaunch(o);
    EXPECT_EQ(d.maxFps, c.maxFps) << c.args[0];
    EXPECT_EQ(d.mode, c.mode) << c.args[0];
  }
  for (const char* bad : {"241", "-1", "", "thirty", "30fps", "+30", " 30", "1e2", "4294967326"}) {
    const LaunchOptions o = Parse({"/s", "--max-fps", bad});
    EXPECT_NE(o.error.find("--max-fps"), std::string::npos) << "'" << bad << "': " << o.error;
  }
  EXPECT_NE(Parse({"/s", "--max-fps"}).error.find("--max-fps"), std::string::npos)
      << "a missing value is named too";
  // Two dashes only: the one-dash form is not taken as the limit.
  EXPECT_EQ(Parse({"-max-fps", "30"}).maxFps, -1);
  EXPECT_NE(Parse({"--snapshot", "x.png", "--max-fps", "30"}).error, "")
      << "pictures step the scene in frames of their own";
  EXPECT_NE(LaunchUsage().find("--max-fps N"), std::string::npos);
}
