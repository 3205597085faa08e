#include "platform/os/settings_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

#include "platform/os/settings_store_file.h"
#include "temp_store_folder.h"

namespace {
constexpr char kKey[] = "Software\\Orvex Studio\\Marwick 3D Screensaver";

HKEY Create(REGSAM access, DWORD* disposition = nullptr) {
  HKEY key = 0;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, access, nullptr, &key,
                            disposition),
            ERROR_SUCCESS);
  return key;
}

LONG Query(HKEY key, const char* name, DWORD& value) {
  DWORD type = 0;
  DWORD size = sizeof value;
  return RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
}

void Set(HKEY key, const char* name, DWORD value) {
  ASSERT_EQ(RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_SUCCESS);
}

using SettingsStore = TempStoreFolder;
}  // namespace

TEST_F(SettingsStore, first_create_makes_folder_file_and_key_and_open_finds_it_then) {
  std::filesystem::remove_all(folder_);
  HKEY missing = 0;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &missing), ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(std::filesystem::exists(FilePath()));  // opening never creates

  DWORD disposition = 0;
  HKEY key = Create(KEY_READ, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  EXPECT_EQ(FileText(), platform::FormatSettingsFile({{{kKey, {}}}}));
  DWORD value = 7;
  EXPECT_EQ(Query(key, "ShowFPS", value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(value, 7u);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  HKEY again = Create(KEY_READ, &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  RegCloseKey(again);
  HKEY opened = 0;
  EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\ORVEX STUDIO\\marwick 3d screensaver",
                          0, KEY_READ, &opened),
            ERROR_SUCCESS);  // key paths ignore case, as the registry's do
  RegCloseKey(opened);
}

TEST_F(SettingsStore, values_are_seen_at_once_and_reach_the_file_at_flush) {
  HKEY writer = Create(KEY_WRITE);
  Set(writer, "MusicVolume", 1);
  Set(writer, "Width", 0xFFFFFFFFu);
  HKEY reader = Create(KEY_READ);
  DWORD value = 0;
  EXPECT_EQ(Query(reader, "musicvolume", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(FileText().find("MusicVolume"), std::string::npos);  // not flushed yet

  EXPECT_EQ(RegFlushKey(writer), ERROR_SUCCESS);
  EXPECT_NE(FileText().find("\"MusicVolume\"=dword:00000001\n"), std::string::npos);
  EXPECT_NE(FileText().find("\"Width\"=dword:ffffffff\n"), std::string::npos);
  RegCloseKey(writer);
  RegCloseKey(reader);

  // A new process sees the file, not the memory of this one.
  platform::SetSettingsStoreFolderForTesting(folder_);
  HKEY fresh = Create(KEY_READ);
  EXPECT_EQ(Query(fresh, "Width", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 0xFFFFFFFFu);
  RegCloseKey(fresh);
}

TEST_F(SettingsStore, close_saves_what_was_not_flushed) {
  HKEY writer = Create(KEY_WRITE);
  Set(writer, "SFX", 2);
  EXPECT_EQ(RegCloseKey(writer), ERROR_SUCCESS);
  EXPECT_NE(FileText().find("\"SFX\"=dword:00000002"), std::string::npos);
}

TEST_F(SettingsStore, handles_check_access_types_sizes_and_themselves) {
  HKEY reader = Create(KEY_READ);
  DWORD value = 5;
  EXPECT_EQ(RegSetValueExA(reader, "ShowFPS", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_ACCESS_DENIED);
  HKEY writer = Create(KEY_WRITE);
  EXPECT_EQ(Query(writer, "ShowFPS", value), ERROR_ACCESS_DENIED);
  EXPECT_EQ(RegSetValueExA(writer, "Name", 0, 1 /* REG_SZ */,
                           reinterpret_cast<const BYTE*>("abc"), 4),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExA(writer, "Name", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&value), 2),
            ERROR_INVALID_PARAMETER);
  EXPECT_EQ(RegSetValueExA(writer, "bad\"name", 0, REG_DWORD,
                           reinterpret_cast<const BYTE*>(&value), 4),
            ERROR_INVALID_PARAMETER);
  Set(writer, "ShowFPS", 2);

  DWORD type = 0;
  DWORD size = 2;
  EXPECT_EQ(RegQueryValueExA(reader, "ShowFPS", nullptr, &type,
                             reinterpret_cast<BYTE*>(&value), &size),
            ERROR_MORE_DATA);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(value, 5u);  // a short buffer is never written
  size = 0;
  EXPECT_EQ(RegQueryValueExA(reader, "ShowFPS", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  EXPECT_EQ(size, 4u);

  RegCloseKey(reader);
  RegCloseKey(writer);
  EXPECT_EQ(RegCloseKey(reader), ERROR_INVALID_HANDLE);
  EXPECT_EQ(Query(reader, "ShowFPS", value), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegFlushKey(HKEY_CURRENT_USER + 5), ERROR_INVALID_HANDLE);
  HKEY key = 0;
  EXPECT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "a\\\\b", 0, nullptr, 0, KEY_READ, nullptr, &key,
                            nullptr),
            ERROR_BADKEY);
}

// A damaged file gives the defaults (none of its values), says so once, and stays as it is
// until values are saved; that save keeps a copy of it.
TEST_F(SettingsStore, a_damaged_file_gives_no_values_is_reported_once_and_kept_until_a_save) {
  WriteFileText(std::string("marwick3d-settings 1\n[") + kKey +
                "]\n\"ShowFPS\"=dword:00000002\n\"Music\"=dword:zz\n\"SFX\"=dword:00000002\n");
  const std::string damaged = FileText();
  testing::internal::CaptureStderr();
  DWORD disposition = 0;
  HKEY key = Create(KEY_ALL_ACCESS, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  DWORD value = 0;
  EXPECT_EQ(Query(key, "ShowFPS", value), ERROR_FILE_NOT_FOUND);  // before the broken line
  EXPECT_EQ(Query(key, "SFX", value), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  key = Create(KEY_ALL_ACCESS);
  const std::string reported = testing::internal::GetCapturedStderr();
  EXPECT_NE(reported.find("damaged at line 4"), std::string::npos) << reported;
  EXPECT_NE(reported.find("default settings are used"), std::string::npos) << reported;
  EXPECT_EQ(reported.find("damaged", reported.find("damaged") + 1), std::string::npos)
      << "reported more than once: " << reported;
  EXPECT_EQ(FileText(), damaged) << "replaced before anything was saved";

  Set(key, "Music", 1);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);
  const platform::SettingsParseResult now = platform::ParseSettingsFile(FileText().data(),
                                                                        FileText().size());
  EXPECT_EQ(now.damagedLine, 0);  // the rewrite is sound again
  ASSERT_NE(now.document.FindKey(kKey), nullptr);
  EXPECT_EQ(now.document.FindKey(kKey)->values.size(), 1u);  // only what was saved
  std::ifstream copy(FilePath() + ".damaged", std::ios::binary);
  std::stringstream copyText;
  copyText << copy.rdbuf();
  EXPECT_EQ(copyText.str(), damaged);
}

TEST_F(SettingsStore, a_foreign_file_gives_no_values_and_no_crash) {
  WriteFileText(std::string("\x00\xff garbage", 10));
  testing::internal::CaptureStderr();
  HKEY key = Create(KEY_READ);
  DWORD value = 0;
  EXPECT_EQ(Query(key, "ShowFPS", value), ERROR_FILE_NOT_FOUND);
  RegCloseKey(key);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 1"), std::string::npos);
}

// A write that fails half-way (here: the file size limit, as a full disk would) must leave
// the old file exactly as it was and no temporary file behind.
TEST_F(SettingsStore, an_interrupted_write_keeps_the_old_file) {
  HKEY key = Create(KEY_WRITE);
  Set(key, "MusicVolume", 40);
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);
  const std::string before = FileText();

  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    const rlimit limit{64, 64};
    setrlimit(RLIMIT_FSIZE, &limit);
    HKEY writer = 0;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &writer,
                        nullptr) != ERROR_SUCCESS) {
      _exit(3);
    }
    DWORD value = 90;
    RegSetValueExA(writer, "MusicVolume", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    _exit(RegFlushKey(writer) == ERROR_WRITE_FAULT ? 0 : 4);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the flush should have failed with ERROR_WRITE_FAULT";
  EXPECT_EQ(FileText(), before);
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    const std::string name = entry.path().filename();
    EXPECT_TRUE(name == "settings" || name == "settings.lock") << "left behind: " << name;
  }
}

// Two processes saving at the same time each keep their own value.
TEST_F(SettingsStore, concurrent_saves_from_two_processes_lose_nothing) {
  auto saveMany = [](const char* name) {
    for (DWORD i = 1; i <= 60; ++i) {
      HKEY key = 0;
      if (RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                          nullptr) != ERROR_SUCCESS) {
        return false;
      }
      RegSetValueExA(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&i), 4);
      const bool saved = RegCloseKey(key) == ERROR_SUCCESS;
      if (!saved) return false;
    }
    return true;
  };
  HKEY first = Create(KEY_READ);  // the key exists before the race starts
  RegCloseKey(first);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(saveMany("FromChild") ? 0 : 1);
  EXPECT_TRUE(saveMany("FromParent"));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

  platform::SetSettingsStoreFolderForTesting(folder_);
  HKEY key = Create(KEY_READ);
  DWORD value = 0;
  EXPECT_EQ(Query(key, "FromChild", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 60u);
  EXPECT_EQ(Query(key, "FromParent", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 60u);
  RegCloseKey(key);
}

TEST_F(SettingsStore, a_stale_temporary_file_from_a_crash_is_ignored) {
  HKEY key = Create(KEY_WRITE);
  Set(key, "GmCntrl", 150);
  RegCloseKey(key);
  WriteFileText(FileText());
  std::ofstream(FilePath() + ".tmp-abc123") << "marwick3d-settings 1\n[half";
  platform::SetSettingsStoreFolderForTesting(folder_);
  HKEY reader = Create(KEY_READ);
  DWORD value = 0;
  EXPECT_EQ(Query(reader, "GmCntrl", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 150u);
  RegCloseKey(reader);
  EXPECT_TRUE(std::filesystem::exists(FilePath() + ".tmp-abc123"));  // reading leaves it
  HKEY writer = Create(KEY_WRITE);
  Set(writer, "GmCntrl", 120);
  EXPECT_EQ(RegCloseKey(writer), ERROR_SUCCESS);
  EXPECT_FALSE(std::filesystem::exists(FilePath() + ".tmp-abc123"))  // the next save clears it
      << "a dead writer's temporary file is left";
}

// Something that is no file where the file belongs (a folder; a FIFO, which must not block):
// the defaults, one message, no crash, and a save refused rather than guessed.
TEST_F(SettingsStore, what_cannot_be_read_gives_the_defaults_and_one_message) {
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "fifo" : "folder");
    std::filesystem::remove_all(FilePath());
    if (fifo) {
      ASSERT_EQ(mkfifo(FilePath().c_str(), 0600), 0);
    } else {
      std::filesystem::create_directory(FilePath());
    }
    platform::SetSettingsStoreFolderForTesting(folder_);
    testing::internal::CaptureStderr();
    HKEY key = Create(KEY_ALL_ACCESS);
    DWORD value = 0;
    EXPECT_EQ(Query(key, "ShowFPS", value), ERROR_FILE_NOT_FOUND);
    Set(key, "ShowFPS", 2);
    EXPECT_EQ(RegFlushKey(key), ERROR_ACCESS_DENIED);
    RegCloseKey(key);
    const std::string reported = testing::internal::GetCapturedStderr();
    EXPECT_NE(reported.find("cannot be read"), std::string::npos) << reported;
    EXPECT_EQ(reported.find("cannot be read", reported.find("cannot be read") + 1),
              std::string::npos)
        << "reported more than once: " << reported;
    EXPECT_EQ(std::filesystem::is_fifo(FilePath()), fifo);
    EXPECT_EQ(std::filesystem::is_directory(FilePath()), !fifo);
  }
}

TEST_F(SettingsStore, a_settings_file_that_is_a_link_is_written_where_it_leads) {
  namespace fs = std::filesystem;
  const fs::path dotfiles = fs::path(folder_) / "dotfiles";
  fs::create_directories(dotfiles / "deeper");
  // settings -> dotfiles/marwick (relative) -> .../deeper/settings (absolute), which holds
  // another program's key but not ours; the user made it readable by all.
  const fs::path target = dotfiles / "deeper" / "settings";
  std::ofstream(target) << "marwick3d-settings 1\n[Software\\Other]\n\"A\"=dword:00000001\n";
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write |
                              fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink(target, dotfiles / "marwick");
  fs::create_symlink("dotfiles/marwick", FilePath());
  // A lock file planted as a link is not followed (nothing is made where it leads).
  fs::create_symlink(dotfiles / "planted", fs::path(folder_) / "settings.lock");

  auto targetText = [&] {
    std::ifstream in(target, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  HKEY key = Create(KEY_ALL_ACCESS);  // a first start: our key is made, through the links
  EXPECT_NE(targetText().find(kKey), std::string::npos) << targetText();
  Set(key, "ShowFPS", 2);
  EXPECT_EQ(RegFlushKey(key), ERROR_SUCCESS);
  RegCloseKey(key);

  EXPECT_TRUE(fs::is_symlink(FilePath()));
  EXPECT_TRUE(fs::is_symlink(dotfiles / "marwick"));
  const platform::SettingsParseResult now =
      platform::ParseSettingsFile(targetText().data(), targetText().size());
  ASSERT_NE(now.document.FindKey(kKey), nullptr) << targetText();
  ASSERT_NE(now.document.FindKey("Software\\Other"), nullptr) << "the other key was kept";
  DWORD value = 0;
  key = Create(KEY_READ);
  EXPECT_EQ(Query(key, "ShowFPS", value), ERROR_SUCCESS);
  EXPECT_EQ(value, 2u);
  RegCloseKey(key);
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                fs::perms::others_read);
  EXPECT_FALSE(fs::exists(dotfiles / "planted"));
  for (const auto& entry : fs::directory_iterator(dotfiles / "deeper")) {
    EXPECT_EQ(entry.path(), target) << "left beside the file";
  }
}

TEST_F(SettingsStore, a_link_to_a_file_not_yet_made_gets_it_made_there) {
  namespace fs = std::filesystem;
  const fs::path target = fs::path(folder_) / "kept" / "marwick3d-settings";
  fs::create_directories(target.parent_path());
  fs::create_symlink(target, FilePath());
  HKEY key = Create(KEY_ALL_ACCESS);
  RegCloseKey(key);
  EXPECT_TRUE(fs::is_symlink(FilePath()));
  ASSERT_TRUE(fs::is_regular_file(target));
  EXPECT_EQ(FileText(), platform::FormatSettingsFile({{{kKey, {}}}}));
}

TEST_F(SettingsStore, the_user_folder_follows_xdg_config_home_else_home) {
  platform::SetSettingsStoreFolderForTesting("");
  const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
  const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome != nullptr ? oldHome : "";

  setenv("XDG_CONFIG_HOME", (folder_ + "/xdg").c_str(), 1);
  EXPECT_EQ(platform::SettingsStorePath(), folder_ + "/xdg/marwick3d/settings");
  setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
  setenv("HOME", folder_.c_str(), 1);
  EXPECT_EQ(platform::SettingsStorePath(), folder_ + "/.config/marwick3d/settings");
  HKEY key = Create(KEY_READ);
  RegCloseKey(key);
  EXPECT_TRUE(std::filesystem::exists(folder_ + "/.config/marwick3d/settings"));

  if (oldXdg != nullptr) setenv("XDG_CONFIG_HOME", savedXdg.c_str(), 1); else unsetenv("XDG_CONFIG_HOME");
  if (oldHome != nullptr) setenv("HOME", savedHome.c_str(), 1); else unsetenv("HOME");
}

TEST(SettingsStoreFile, parse_and_format_round_trip_and_rules) {
  const std::string text =
      "marwick3d-settings 1\r\n"
      "; comment\n"
      "\n"
      "[A\\B]\n"
      "\"x\"=dword:0000000A\n"
      "\"\"=dword:00000001\n"
      "[a\\b]\n"
      "\"X\"=dword:0000000b";  // same key and value in another case: continues, replaces
  const platform::SettingsParseResult parsed = platform::ParseSettingsFile(text.data(), text.size());
  EXPECT_EQ(parsed.damagedLine, 0) << parsed.problem;
  ASSERT_EQ(parsed.document.keys.size(), 1u);
  ASSERT_EQ(parsed.document.keys[0].values.size(), 2u);
  EXPECT_EQ(parsed.document.keys[0].values[0].data, 11u);

  const std::string formatted = platform::FormatSettingsFile(parsed.document);
  const platform::SettingsParseResult again =
      platform::ParseSettingsFile(formatted.data(), formatted.size());
  EXPECT_EQ(again.damagedLine, 0);
  EXPECT_EQ(platform::FormatSettingsFile(again.document), formatted);

  struct Case { const char* text; int line; };
  const Case broken[] = {
      {"", 1},
      {"marwick3d-settings 2\n", 1},
      {"marwick3d-settings 1\n\"v\"=dword:00000001\n", 2},   // value before a key
      {"marwick3d-settings 1\n[k]\n\"v\"=dword:0000001\n", 3},  // seven digits
      {"marwick3d-settings 1\n[k]\n\"v\"=dword:000000011\n", 3},
      {"marwick3d-settings 1\n[k]\n\"v\"=qword:00000001\n", 3},
      {"marwick3d-settings 1\n[k]\n\"v=dword:00000001\n", 3},
      {"marwick3d-settings 1\n[k\n", 2},
      {"marwick3d-settings 1\n[]\n", 2},
      {"marwick3d-settings 1\n[\\k]\n", 2},
      {"marwick3d-settings 1\n[k]\nv=1\n", 3},
  };
  for (const Case& c : broken) {
    const platform::SettingsParseResult r =
        platform::ParseSettingsFile(c.text, std::char_traits<char>::length(c.text));
    EXPECT_EQ(r.damagedLine, c.line) << c.text;
  }
  std::string huge = "marwick3d-settings 1\n[k]\n";
  huge += std::string(platform::SettingsDocument::kMaxLineBytes + 1, ';') + "\n";
  EXPECT_EQ(platform::ParseSettingsFile(huge.data(), huge.size()).damagedLine, 3);
}

TEST(SettingsStoreFile, tables_stop_at_their_capacity) {
  std::string text = "marwick3d-settings 1\n[k]\n";
  for (std::size_t i = 0; i <= platform::SettingsDocument::kMaxValues; ++i) {
    text += "\"v" + std::to_string(i) + "\"=dword:00000001\n";
  }
  const platform::SettingsParseResult r = platform::ParseSettingsFile(text.data(), text.size());
  EXPECT_EQ(r.damagedLine, static_cast<int>(platform::SettingsDocument::kMaxValues) + 3);
  EXPECT_EQ(r.document.keys[0].values.size(), platform::SettingsDocument::kMaxValues);
}
