// The cache folder cannot be turned against its user: files are only ever created new, a
// folder that others could have prepared is not used, the pruner removes nothing that is not
// the cache's own, and a pipe in the folder is refused at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <vector>

#include "platform/os/user_cache.h"

namespace fs = std::filesystem;

namespace {
constexpr std::string_view kHeader = "M3DTEXC1";
const std::string kName = "01225828-29340-861165636-8192-v1.tex";

std::string Contents(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class UserCache : public ::testing::Test {
 protected:
  void SetUp() override {
    root = fs::temp_directory_path() / ("marwick3d-user-cache-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root);
    folder = root / "marwick3d";
    victim = root / "victim";
    std::ofstream(victim) << "the user's own words";
  }
  void TearDown() override { fs::remove_all(root); }

  fs::path root, folder, victim;
  const std::string bytes = std::string(kHeader) + "texels";
};
}  // namespace

TEST_F(UserCache, a_link_at_a_temporary_name_is_never_written_through) {
  ASSERT_TRUE(platform::PrepareCacheFolder(folder.string(), nullptr));
  // Links at every name a writer of this process might pick from its id, as an attacker
  // who knows the id would plant them: soft and hard.
  const std::string pid = std::to_string(getpid());
  fs::create_symlink(victim, folder / (kName + "." + pid + ".part"));
  fs::create_hard_link(victim, folder / (kName + ".tmp-" + pid));
  ASSERT_TRUE(platform::WriteCacheFile(folder.string(), kName, bytes.data(), bytes.size()));
  EXPECT_EQ(Contents(victim), "the user's own words");
  EXPECT_EQ(Contents(folder / kName), bytes);
  EXPECT_FALSE(fs::is_symlink(folder / kName));
  EXPECT_EQ(fs::hard_link_count(folder / kName), 1u);
}

TEST_F(UserCache, a_folder_others_could_have_prepared_is_not_used) {
  struct Case {
    const char* what;
    void (*make)(const fs::path& folder, const fs::path& root);
  } cases[] = {
      {"writable by all", [](const fs::path& f, const fs::path&) {
         fs::create_directory(f);
         fs::permissions(f, fs::perms::all);
       }},
      {"writable by its group", [](const fs::path& f, const fs::path&) {
         fs::create_directory(f);
         fs::permissions(f, fs::perms::owner_all | fs::perms::group_all);
       }},
      {"a link to a folder of the user's", [](const fs::path& f, const fs::path& r) {
         fs::create_directory(r / "papers");
         fs::create_directory_symlink(r / "papers", f);
       }},
      {"a file", [](const fs::path& f, const fs::path&) { std::ofstream(f) << "x"; }},
  };
  for (const Case& c : cases) {
    fs::remove_all(folder);
    fs::remove_all(root / "papers");
    c.make(folder, root);
    std::string why;
    EXPECT_FALSE(platform::PrepareCacheFolder(folder.string(), &why)) << c.what;
    EXPECT_FALSE(why.empty()) << c.what;
    EXPECT_FALSE(platform::WriteCacheFile(folder.string(), kName, bytes.data(), bytes.size()))
        << c.what;
    std::vector<std::uint8_t> read;
    EXPECT_FALSE(platform::ReadCacheFile(folder.string(), kName, 1 << 20, &read)) << c.what;
    EXPECT_FALSE(fs::exists(root / "papers" / kName)) << c.what;
  }
  // A missing folder is made private, and then used.
  fs::remove_all(folder);
  ASSERT_TRUE(platform::PrepareCacheFolder(folder.string(), nullptr));
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
}

TEST_F(UserCache, a_folder_of_another_user_is_not_used) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a folder away";
  fs::create_directory(folder);
  ASSERT_EQ(chown(folder.c_str(), 65534, 65534), 0);
  std::string why;
  EXPECT_FALSE(platform::PrepareCacheFolder(folder.string(), &why));
  EXPECT_EQ(why, "it belongs to another user");
  EXPECT_FALSE(platform::WriteCacheFile(folder.string(), kName, bytes.data(), bytes.size()));
  EXPECT_FALSE(fs::exists(folder / kName));
}

TEST_F(UserCache, the_pruner_removes_only_the_caches_own_files) {
  ASSERT_TRUE(platform::PrepareCacheFolder(folder.string(), nullptr));
  const auto old = fs::file_time_type::clock::now() - std::chrono::hours(1);
  auto put = [&](const std::string& name, const std::string& text, bool aged) {
    std::ofstream(folder / name) << text;
    if (aged) fs::last_write_time(folder / name, old);
  };
  put(kName, bytes, false);                                    // kept: in use
  put("0badf00d-10-0-2048-v1.tex", bytes, false);              // removed: stale
  put("thesis.tex", "\\documentclass{article}", false);        // kept: not ours
  put("a.tex.0123abcd.part", std::string(kHeader.substr(0, 5)), true);  // removed: cut, old
  put("b.tex.0123abcd.part", "", true);                        // removed: empty, old
  put("c.tex.0123abcd.part", bytes, false);                    // kept: may still be written
  put("d.tex.0123abcd.part", "notes", true);                   // kept: not ours
  put("notes.part", std::string(kHeader), true);               // kept: not a name of ours
  fs::create_symlink(victim, folder / "link.tex");             // kept, and so is its target
  fs::create_directory(folder / "dir.tex");
  ASSERT_EQ(mkfifo((folder / "pipe.tex").c_str(), 0600), 0);

  platform::RemoveCacheFilesExcept(folder.string(), ".tex", kHeader, {kName});
  std::vector<std::string> left;
  for (const auto& e : fs::directory_iterator(folder)) left.push_back(e.path().filename());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{kName, "c.tex.0123abcd.part", "d.tex.0123abcd.part",
                                            "dir.tex", "link.tex", "notes.part", "pipe.tex",
                                            "thesis.tex"}));
  EXPECT_EQ(Contents(victim), "the user's own words");
}

TEST_F(UserCache, a_pipe_or_a_link_in_a_files_place_is_refused_at_once) {
  ASSERT_TRUE(platform::PrepareCacheFolder(folder.string(), nullptr));
  const fs::path pipe = folder / kName;
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  auto reading = std::async(std::launch::async, [&] {
    std::vector<std::uint8_t> read;
    return platform::ReadCacheFile(folder.string(), kName, 1 << 20, &read);
  });
  const bool ended = reading.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
  if (!ended) {
    // Let a reader that waits for a writer go, so the test can end and say so.
    const int writer = open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) close(writer);
  }
  EXPECT_TRUE(ended) << "the read waited for a writer of the pipe";
  EXPECT_FALSE(reading.get());

  fs::remove(pipe);
  fs::create_symlink(victim, folder / kName);
  std::vector<std::uint8_t> read;
  EXPECT_FALSE(platform::ReadCacheFile(folder.string(), kName, 1 << 20, &read));
  // A new file replaces the link itself, never its target.
  ASSERT_TRUE(platform::WriteCacheFile(folder.string(), kName, bytes.data(), bytes.size()));
  EXPECT_EQ(Contents(victim), "the user's own words");
  EXPECT_TRUE(platform::ReadCacheFile(folder.string(), kName, 1 << 20, &read));
}
