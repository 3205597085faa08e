#include "platform/os/wayland_idle_install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

class WaylandIdleInstall : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/marwick-wlidle.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = folder;
    paths_.configHome = (root_ / "config").string();
    paths_.swayDefaults = (root_ / "etc-sway-config").string();
    paths_.saver = "/usr/libexec/xscreensaver/marwick3d";
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Sway() const { return fs::path(paths_.configHome) / "sway/config"; }
  fs::path Hypridle() const { return fs::path(paths_.configHome) / "hypr/hypridle.conf"; }

  fs::path root_;
  platform::WaylandIdlePaths paths_;
};
}  // namespace

TEST_F(WaylandIdleInstall, the_lines_start_this_executable_and_stop_only_its_run) {
  const std::string sway = platform::SwayIdleLines(paths_.saver);
  // No -w: swayidle must go on watching (a lock's timeout, resume) while the saver runs.
  EXPECT_NE(sway.find("exec swayidle timeout 600 '/usr/libexec/xscreensaver/marwick3d /s' "
                      "resume '/usr/libexec/xscreensaver/marwick3d --stop'\n"),
            std::string::npos)
      << sway;
  EXPECT_EQ(sway.find("-w"), std::string::npos) << sway;
  const std::string hypr = platform::HypridleLines(paths_.saver);
  EXPECT_NE(hypr.find("listener {\n    timeout = 600\n"
                      "    on-timeout = /usr/libexec/xscreensaver/marwick3d /s\n"
                      "    on-resume = /usr/libexec/xscreensaver/marwick3d --stop\n"),
            std::string::npos)
      << hypr;
  EXPECT_EQ(hypr.back(), '\n');
}

TEST_F(WaylandIdleInstall, printing_writes_nothing) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(platform::InstallWaylandIdle("", paths_), 0);
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find(platform::SwayIdleLines(paths_.saver)), std::string::npos);
  EXPECT_NE(out.find(platform::HypridleLines(paths_.saver)), std::string::npos);
  // KDE's autostart command and GNOME's, which the README's table gives too.
  EXPECT_NE(out.find("\nswayidle timeout 600 '/usr/libexec/xscreensaver/marwick3d /s' resume "
                     "'/usr/libexec/xscreensaver/marwick3d --stop'\n"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("\n/usr/libexec/xscreensaver/marwick3d --idle-daemon\n"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(paths_.configHome));
}

TEST_F(WaylandIdleInstall, an_existing_file_gets_the_lines_at_its_end_once_with_a_backup) {
  const std::string mine = "# my sway\nset $mod Mod4\nexec swayidle timeout 900 'swaylock -f'";
  Write(Sway(), mine);  // no newline at the end
  chmod(Sway().c_str(), 0600);
  EXPECT_EQ(platform::InstallWaylandIdle("sway", paths_), 0);
  const std::string after = Read(Sway());
  EXPECT_EQ(after, mine + "\n\n" + platform::SwayIdleLines(paths_.saver));
  EXPECT_EQ(Read(Sway().string() + ".bak"), mine);
  EXPECT_EQ(fs::status(Sway()).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(platform::InstallWaylandIdle("sway", paths_), 0);
  EXPECT_EQ(Read(Sway()), after);
}

TEST_F(WaylandIdleInstall, without_a_sway_config_of_ones_own_the_systems_comes_first) {
  Write(paths_.swayDefaults, "# the system's sway config\ninclude /etc/sway/config.d/*\n");
  EXPECT_EQ(platform::InstallWaylandIdle("sway", paths_), 0);
  EXPECT_EQ(Read(Sway()), "# the system's sway config\ninclude /etc/sway/config.d/*\n\n" +
                              platform::SwayIdleLines(paths_.saver));
  EXPECT_FALSE(fs::exists(Sway().string() + ".bak"));
}

TEST_F(WaylandIdleInstall, hypridle_gets_a_listener_in_a_new_or_existing_file) {
  EXPECT_EQ(platform::InstallWaylandIdle("hypridle", paths_), 0);
  EXPECT_EQ(Read(Hypridle()), platform::HypridleLines(paths_.saver));
  fs::remove(Hypridle());
  Write(Hypridle(), "general {\n    lock_cmd = hyprlock\n}\n");
  EXPECT_EQ(platform::InstallWaylandIdle("hypridle", paths_), 0);
  EXPECT_EQ(Read(Hypridle()),
            "general {\n    lock_cmd = hyprlock\n}\n\n" + platform::HypridleLines(paths_.saver));
}

TEST_F(WaylandIdleInstall, refusals) {
  EXPECT_EQ(platform::InstallWaylandIdle("kde", paths_), 2);
  platform::WaylandIdlePaths blank = paths_;
  blank.saver = "/opt/my savers/marwick3d";
  EXPECT_EQ(platform::InstallWaylandIdle("sway", blank), 1);
  EXPECT_FALSE(fs::exists(Sway()));
  // A file that cannot be read is left alone.
  Write(Sway(), "x\n");
  chmod(Sway().c_str(), 0);
  if (geteuid() != 0) {  // root reads it all the same
    EXPECT_EQ(platform::InstallWaylandIdle("sway", paths_), 1);
  }
  chmod(Sway().c_str(), 0600);
  EXPECT_EQ(Read(Sway()), "x\n");
}

TEST_F(WaylandIdleInstall, the_earlier_lines_with_w_and_pkill_are_replaced_and_nothing_else) {
  const std::string saver = paths_.saver;
  struct Case {
    const char* tool;
    fs::path file;
    std::string earlier;  // what the previous version added, word for word
    std::string now;
  };
  const Case cases[] = {
      {"sway", Sway(),
       "# marwick3d: the garden clock after 10 idle minutes\n"
       "exec swayidle -w timeout 600 '" + saver + " /s' resume 'pkill -TERM -f \"^" + saver + " /s\"'\n",
       platform::SwayIdleLines(saver)},
      {"hypridle", Hypridle(),
       "# marwick3d: the garden clock after 10 idle minutes\nlistener {\n    timeout = 600\n"
       "    on-timeout = " + saver + " /s\n    on-resume = pkill -TERM -f \"^" + saver + " /s\"\n}\n",
       platform::HypridleLines(saver)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    const std::string mine = "# mine before\n\n" + c.earlier + "\n# mine after\n";
    Write(c.file, mine);
    EXPECT_EQ(platform::InstallWaylandIdle(c.tool, paths_), 0);
    EXPECT_EQ(Read(c.file), "# mine before\n\n" + c.now + "\n# mine after\n");
    EXPECT_EQ(Read(c.file.string() + ".bak"), mine);
    EXPECT_EQ(platform::InstallWaylandIdle(c.tool, paths_), 0);  // nothing more to do
    EXPECT_EQ(Read(c.file), "# mine before\n\n" + c.now + "\n# mine after\n");
    // Marked lines the user changed are theirs now: left as they are.
    std::string edited = c.earlier;
    edited.replace(edited.find("600"), 3, "900");
    Write(c.file, edited);
    EXPECT_EQ(platform::InstallWaylandIdle(c.tool, paths_), 0);
    EXPECT_EQ(Read(c.file), edited);
  }
}
