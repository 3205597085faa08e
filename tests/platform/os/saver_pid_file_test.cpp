#include "platform/os/saver_pid_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {
namespace fs = std::filesystem;

std::string Read(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

void Write(const fs::path& path, const std::string& text) { std::ofstream(path) << text; }

std::string ExeOf(pid_t pid) {
  char path[PATH_MAX];
  const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), path, sizeof path - 1);
  return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

// A process of this user that stands for a running saver: /bin/sleep.
class Sleeper {
 public:
  Sleeper() {
    pid_ = fork();
    if (pid_ == 0) {
      execl("/bin/sleep", "sleep", "60", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Until exec has happened /proc/<pid>/exe is still this test's executable.
    for (int i = 0; i < 500 && ExeOf(pid_).find("sleep") == std::string::npos; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }
  ~Sleeper() {
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      Reap();
    }
  }
  pid_t pid() const { return pid_; }
  // How it ended: the signal that ended it, or 0 when it still runs after the wait.
  int EndingSignal(int waitMs) {
    for (int i = 0; i < waitMs / 10; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
        return WIFSIGNALED(status) ? WTERMSIG(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return 0;
  }

 private:
  void Reap() {
    int status = 0;
    waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  pid_t pid_ = -1;
};

class SaverPidFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/marwick-pidfile.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    root_ = folder;  // mkdtemp makes it 0700: a private runtime folder
    file_ = root_ / "marwick3d-saver-wayland-9.pid";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
  fs::path file_;
};
}  // namespace

TEST_F(SaverPidFile, stop_signals_only_this_users_run_of_the_same_executable) {
  Sleeper saver;
  ASSERT_NE(ExeOf(saver.pid()).find("sleep"), std::string::npos);
  Write(file_, std::to_string(saver.pid()) + "\n");
  std::string what;
  // Another executable's process under that number (a reused id) is left alone.
  EXPECT_EQ(platform::StopSaver(file_, "/usr/libexec/xscreensaver/marwick3d", &what),
            platform::StopResult::NoneRunning) << what;
  EXPECT_EQ(saver.EndingSignal(200), 0) << "a process that is not the saver was signalled";
  EXPECT_EQ(platform::StopSaver(file_, ExeOf(saver.pid()), &what), platform::StopResult::Stopped)
      << what;
  EXPECT_EQ(saver.EndingSignal(10000), SIGTERM);
}

TEST_F(SaverPidFile, files_that_are_not_a_savers_are_refused_at_once) {
  const fs::path victim = root_ / "victim";
  Write(victim, "4242\n");
  struct Case {
    const char* name;
    void (*make)(const fs::path& file, const fs::path& victim);
    platform::StopResult expected;
  };
  const Case cases[] = {
      {"missing", [](const fs::path&, const fs::path&) {}, platform::StopResult::NoneRunning},
      {"a link", [](const fs::path& f, const fs::path& v) { fs::create_symlink(v, f); },
       platform::StopResult::Failed},
      {"a FIFO", [](const fs::path& f, const fs::path&) { ASSERT_EQ(mkfifo(f.c_str(), 0600), 0); },
       platform::StopResult::Failed},
      {"words", [](const fs::path& f, const fs::path&) { Write(f, "marwick\n"); },
       platform::StopResult::Failed},
      {"a number and more", [](const fs::path& f, const fs::path&) { Write(f, "12 13\n"); },
       platform::StopResult::Failed},
      {"process 1", [](const fs::path& f, const fs::path&) { Write(f, "1\n"); },
       platform::StopResult::Failed},
      {"too long", [](const fs::path& f, const fs::path&) { Write(f, std::string(100, '7')); },
       platform::StopResult::Failed},
      {"no process", [](const fs::path& f, const fs::path&) { Write(f, "2147483646\n"); },
       platform::StopResult::NoneRunning},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(file_);
    c.make(file_, victim);
    std::string what;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(platform::StopSaver(file_, "/bin/sleep", &what), c.expected) << what;
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "it blocked";
  }
  EXPECT_EQ(Read(victim), "4242\n");
}

TEST_F(SaverPidFile, the_saver_writes_its_id_in_a_new_file_and_removes_only_its_own) {
  const fs::path victim = root_ / "victim";
  Write(victim, "keep me\n");
  fs::create_symlink(victim, file_);  // planted at the name: replaced, never written through
  std::string why;
  ASSERT_TRUE(platform::WriteSaverPidFile(file_, &why)) << why;
  EXPECT_FALSE(fs::is_symlink(file_));
  EXPECT_EQ(Read(file_), std::to_string(getpid()) + "\n");
  EXPECT_EQ(Read(victim), "keep me\n");
  EXPECT_EQ(fs::status(file_).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);

  // A second saver of the same executable leaves the running one's file alone (it gives way
  // to that one, which --stop must still find).
  const pid_t running = fork();
  if (running == 0) {
    pause();
    _exit(0);
  }
  Write(file_, std::to_string(running) + "\n");
  ASSERT_TRUE(platform::WriteSaverPidFile(file_, &why)) << why;
  EXPECT_EQ(Read(file_), std::to_string(running) + "\n");
  kill(running, SIGKILL);
  waitpid(running, nullptr, 0);
  ASSERT_TRUE(platform::WriteSaverPidFile(file_, &why)) << why;  // gone: replaced
  EXPECT_EQ(Read(file_), std::to_string(getpid()) + "\n");

  Write(file_, "2147483646\n");  // a later saver's by now
  platform::RemoveSaverPidFile(file_);
  EXPECT_TRUE(fs::exists(file_));
  ASSERT_TRUE(platform::WriteSaverPidFile(file_, &why)) << why;
  platform::RemoveSaverPidFile(file_);
  EXPECT_FALSE(fs::exists(file_));
  EXPECT_EQ(std::distance(fs::directory_iterator(root_), fs::directory_iterator()), 1)
      << "a temporary file was left";
}

TEST_F(SaverPidFile, the_path_is_per_display_in_a_private_runtime_folder) {
  const char* savedRuntime = std::getenv("XDG_RUNTIME_DIR");
  const char* savedWayland = std::getenv("WAYLAND_DISPLAY");
  const char* savedX = std::getenv("DISPLAY");
  const std::string runtime = savedRuntime ? savedRuntime : "";
  const std::string wayland = savedWayland ? savedWayland : "";
  const std::string x = savedX ? savedX : "";
  struct Case {
    const char* runtime;  // "" unset; "ROOT" this test's folder
    mode_t mode;
    const char* wayland;
    const char* x;
    std::string expected;  // after the folder
  };
  const Case cases[] = {
      {"ROOT", 0700, "wayland-1", ":0", "/marwick3d-saver-wayland-1.pid"},
      {"ROOT", 0700, "/run/user/0/wayland-2", nullptr, "/marwick3d-saver-wayland-2.pid"},
      {"ROOT", 0700, nullptr, ":5.0", "/marwick3d-saver-x11--5.0.pid"},
      {"ROOT", 0700, nullptr, nullptr, ""},
      {"ROOT", 0777, "wayland-1", nullptr, ""},  // others could plant the file
      {"relative", 0700, "wayland-1", nullptr, ""},
      {"", 0700, "wayland-1", nullptr, ""},
  };
  for (const Case& c : cases) {
    const std::string folder = std::string(c.runtime) == "ROOT" ? root_.string() : c.runtime;
    SCOPED_TRACE(folder + " " + (c.wayland ? c.wayland : "-") + " " + (c.x ? c.x : "-"));
    chmod(root_.c_str(), c.mode);
    if (*c.runtime != '\0') setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    else unsetenv("XDG_RUNTIME_DIR");
    if (c.wayland) setenv("WAYLAND_DISPLAY", c.wayland, 1);
    else unsetenv("WAYLAND_DISPLAY");
    if (c.x) setenv("DISPLAY", c.x, 1);
    else unsetenv("DISPLAY");
    EXPECT_EQ(platform::SaverPidPath(), c.expected.empty() ? "" : folder + c.expected);
  }
  chmod(root_.c_str(), 0700);
  auto restore = [](const char* name, const char* saved, const std::string& value) {
    if (saved) setenv(name, value.c_str(), 1);
    else unsetenv(name);
  };
  restore("XDG_RUNTIME_DIR", savedRuntime, runtime);
  restore("WAYLAND_DISPLAY", savedWayland, wayland);
  restore("DISPLAY", savedX, x);
}
