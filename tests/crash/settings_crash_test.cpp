// The user's settings file against writers that die, files that are broken and folders that
// refuse writes. Writers run in child processes so that they can be killed for real.
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/os/settings_store.h"
#include "platform/os/settings_store_file.h"
#include "settings/registry_store.h"
#include "settings/saver_settings_values.h"
#include "settings/temp_store_folder.h"
#include "support/message_box_recorder.h"

namespace {

// The k-th settings a writer saves: every number carries k, so a file mixing two saves
// shows it.
SaverSettings Generation(std::int32_t k) {
  SaverSettings s{};
  s.ShowFPS = k % 2;
  s.ExitOnMouseMove = (k / 2) % 2;
  s.ShowTime = 1;
  s.Music = 1;
  s.SFX = 0;
  s.MusicVolume = 100000 + k;
  s.Width = 200000 + k;
  s.Height = 300000 + k;
  s.BitCount = 400000 + k;
  s.FSAA = 500000 + k;
  s.UseDesktopSettings = 1;
  s.DigClock_24H = 1;
  s.GmCntrl = static_cast<std::uint8_t>(1 + k % 200);
  return s;
}

// What a record holds before a read: the shipped defaults with three values turned, so that a
// read which changed anything shows.
SaverSettings BeforeRead() {
  SaverSettings s = ShippedDefaults();
  s.Music = 0;
  s.SFX = 0;
  s.UseDesktopSettings = 0;
  return s;
}

// What a fresh process reads from the store now.
SaverSettings ReadFresh(const std::string& folder) {
  platform::SetSettingsStoreFolderForTesting(folder);
  SaverSettings s = BeforeRead();
  ReadSettings(s);
  return s;
}

std::vector<std::string> FolderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename());
  }
  return names;
}

int WaitFor(pid_t child) {
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return status;
}

using SettingsCrash = TempStoreFolder;
}  // namespace

// A writer saving one generation after the other is killed at a random moment, 1000 times.
// After every kill the file holds one whole generation, never an older one than before, and
// a temporary file the dead writer left is never what a reader gets.
TEST_F(SettingsCrash, a_writer_killed_at_random_moments_leaves_old_or_new_settings) {
  WriteSettings(Generation(1));
  // How long one save takes here, so the kills spread over several saves.
  const auto t0 = std::chrono::steady_clock::now();
  for (int k = 2; k < 12; ++k) WriteSettings(Generation(k));
  const auto saveUs = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::steady_clock::now() - t0)
                          .count() /
                      10;
  std::mt19937 random(20);
  std::uniform_int_distribution<long> delayUs(0, 2 * saveUs + 1000);

  std::int32_t last = 11;
  int midWrite = 0, unchanged = 0;
  constexpr int kKills = 1000;
  for (int kill = 0; kill < kKills; ++kill) {
    const std::int32_t first = last + 1;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      platform::SetSettingsStoreFolderForTesting(folder_);
      for (std::int32_t k = first;; ++k) WriteSettings(Generation(k));
    }
    usleep(static_cast<useconds_t>(delayUs(random)));
    ::kill(child, SIGKILL);
    const int status = WaitFor(child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the writer died itself";

    const std::vector<std::string> names = FolderEntries(folder_);
    int temps = 0;
    for (const std::string& name : names) {
      if (name.rfind("settings.tmp-", 0) == 0) {
        ++temps;
      } else {
        ASSERT_TRUE(name == "settings" || name == "settings.lock") << "unexpected: " << name;
      }
    }
    ASSERT_LE(temps, 1) << "temporary files pile up after kill " << kill;
    midWrite += temps;

    testing::internal::CaptureStderr();
    const SaverSettings read = ReadFresh(folder_);
    const std::string complaints = testing::internal::GetCapturedStderr();
    ASSERT_EQ(complaints, "") << "after kill " << kill;
    const std::int32_t k = read.Width - 200000;
    ASSERT_TRUE(k >= last && Same(read, Generation(k)))
        << "after kill " << kill << ": not one whole generation at or after " << last
        << " (Width " << read.Width << ", Height " << read.Height << ")";
    if (k == last) ++unchanged;
    last = k;
  }
  std::printf("kills: %d, killed while a temporary file existed: %d, killed before a new save "
              "landed: %d, generations saved: %d, one save: %ld us\n",
              kKills, midWrite, unchanged, last - 11, static_cast<long>(saveUs));
  EXPECT_GT(midWrite, 0) << "no kill came in the middle of a save: the test proves little";
}

// Files that are not sound settings: the defaults, one clear message for all the reads of a
// run, the file untouched by reading; the user's next save replaces it.
TEST_F(SettingsCrash, a_broken_file_gives_the_defaults_once_and_stays_until_the_user_saves) {
  WriteSettings(Generation(7));
  const std::string sound = FileText();
  std::string tooLarge = sound;
  while (tooLarge.size() <= platform::SettingsDocument::kMaxFileBytes) {
    tooLarge += "; padding padding padding padding padding padding padding padding\n";
  }
  std::string garbage(4096, '\0');
  std::mt19937 random(3);
  for (char& c : garbage) c = static_cast<char>(random());
  struct Case {
    const char* name;
    std::string text;
    const char* said;
  } cases[] = {
      {"truncated in a value", sound.substr(0, sound.size() - 7), "damaged at line"},
      {"truncated in the key", sound.substr(0, sound.find('[') + 9), "damaged at line"},
      {"empty", "", "the file is empty"},
      {"garbage", garbage, "damaged at line 1"},
      {"a foreign text", "[Settings]\nShowFPS=1\n", "not a marwick3d settings file"},
      {"too large", tooLarge, "larger than a settings file"},
      {"a folder", "", "cannot be read"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(FilePath());
    std::filesystem::remove(FilePath() + ".damaged");
    if (std::string(c.name) == "a folder") {
      std::filesystem::create_directory(FilePath());
    } else {
      WriteFileText(c.text);
    }
    platform::SetSettingsStoreFolderForTesting(folder_);
    testing::internal::CaptureStderr();
    // A run's reads: the saver's, then the dialog's when it opens.
    for (int i = 0; i < 2; ++i) {
      SaverSettings s = BeforeRead();
      ReadSettings(s);
      std::uint8_t bump = 1;
      EXPECT_EQ(ReadUseBumpWater(bump), ERROR_SUCCESS);
      EXPECT_EQ(bump, 1);
      EXPECT_TRUE(Same(s, BeforeRead())) << "read " << i;
    }
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << said;
    EXPECT_NE(said.find("default settings are used"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    if (std::string(c.name) == "a folder") {
      EXPECT_TRUE(std::filesystem::is_directory(FilePath()));
      continue;  // nothing can replace it; what a save then says is tested below
    }
    EXPECT_EQ(FileText(), c.text) << "replaced before the user saved";

    MessageBoxRecorder boxes;
    WriteSettings(Generation(8));
    EXPECT_TRUE(boxes.shown().empty());
    EXPECT_TRUE(Same(ReadFresh(folder_), Generation(8)));
    EXPECT_TRUE(std::filesystem::exists(FilePath() + ".damaged"));
  }
}

namespace {
// Root without the capabilities that override file permissions meets them like any user.
// (Becoming another user instead fails where no other user can reach / at all, as in a
// fresh chroot made by mktemp.)
bool DropFilePermissionOverrides() {
  __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
  __user_cap_data_struct data[2]{};
  if (syscall(SYS_capget, &header, data) != 0) return false;
  for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
    data[cap / 32].effective &= ~(1u << (cap % 32));
  }
  return syscall(SYS_capset, &header, data) == 0;
}
}  // namespace

// A full disk (the file size limit stands in for it) and a folder the user may not write:
// the old settings stay readable, the user is told once, nothing crashes.
TEST_F(SettingsCrash, a_full_disk_or_read_only_folder_keeps_the_old_settings_and_says_so) {
  WriteSettings(Generation(5));
  const std::string before = FileText();
  for (const bool readOnly : {false, true}) {
    SCOPED_TRACE(readOnly ? "read-only folder" : "full disk");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (readOnly) {
        // Root may write anywhere: without its overrides it meets the folder's permissions
        // like any user.
        chmod(folder_.c_str(), 0555);
        if (geteuid() == 0 && !DropFilePermissionOverrides()) _exit(10);
      } else {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{64, 64};
        setrlimit(RLIMIT_FSIZE, &limit);
      }
      platform::SetSettingsStoreFolderForTesting(folder_);
      MessageBoxRecorder boxes;
      SaverSettings s = BeforeRead();
      ReadSettings(s);
      if (!Same(s, Generation(5))) _exit(11);
      WriteSettings(Generation(6));
      if (boxes.shown().size() != 1) _exit(12);
      if (boxes.shown()[0].caption != "Warning!") _exit(13);
      if (boxes.shown()[0].text.find("The settings saved before are kept") == std::string::npos) {
        _exit(14);
      }
      if (!Same(ReadFresh(folder_), Generation(5))) _exit(15);
      _exit(0);
    }
    const int status = WaitFor(child);
    chmod(folder_.c_str(), 0700);
    ASSERT_TRUE(WIFEXITED(status)) << "the writer crashed";
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: root's overrides not dropped, 11: old settings not read, 12: not told once, 13/14: the "
           "message, 15: old settings lost";
    EXPECT_EQ(FileText(), before);
    for (const std::string& name : FolderEntries(folder_)) {
      EXPECT_TRUE(name == "settings" || name == "settings.lock") << "left behind: " << name;
    }
  }
}
