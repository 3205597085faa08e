// Editing XScreenSaver's hack list in ~/.xscreensaver: the entry lands where XScreenSaver
// reads it, everything else stays byte for byte, and taking it out gives the file back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/os/xscreensaver_install.h"
#include "platform/os/xscreensaver_programs.h"

namespace {
using platform::AddXscreensaverHack;
using platform::RemoveXscreensaverHack;

constexpr const char kHack[] = "/usr/libexec/xscreensaver/marwick3d -root";

// As xscreensaver-settings writes it, with a user's comment.
constexpr const char kUserFile[] =
    "# XScreenSaver Preferences File\n"
    "! my own note: keep maze first\n"
    "timeout:\t0:10:00\n"
    "mode:\t\tone\n"
    "selected:\t3\n"
    "\n"
    "programs:\t\t\t\t\t\t\t      \\\n"
    "\t\t\t\tmaze --root\t\t\t\t    \\n\\\n"
    "  GL: \t\t\t\tsuperquadrics --root\t\t\t    \\n\\\n"
    "-\t\t\t\tnoseguy --root\t\t\t\t    \\n\\\n"
    "\t\t\t\t\t\t\t\t      \\n\\\n"
    "  GL: \t\t\t\thextrail --root\t\t\t\t    \\n\n"
    "\n"
    "pointerHysteresis:  10\n";

// The hack's entries as XScreenSaver reads the list: every "\n"-ended piece of the value.
int CountEntries(const std::string& text, const std::string& what) {
  int count = 0;
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

std::string LineWith(const std::string& text, const std::string& what) {
  const std::size_t at = text.find(what);
  if (at == std::string::npos) return {};
  const std::size_t begin = text.rfind('\n', at) + 1;
  return text.substr(begin, text.find('\n', at) - begin);
}

TEST(XscreensaverPrograms, install_appends_a_gl_entry_and_keeps_every_other_line) {
  const auto added = AddXscreensaverHack(kUserFile, "marwick3d", kHack);
  ASSERT_TRUE(added.changed);
  // The old last entry now continues onto ours, which ends the list.
  EXPECT_EQ(LineWith(added.text, "hextrail"), "  GL: \t\t\t\thextrail --root\t\t\t\t    \\n\\");
  const std::string ours = LineWith(added.text, "marwick3d");
  EXPECT_EQ(ours.rfind("  GL:", 0), 0u) << ours;
  EXPECT_NE(ours.find(std::string(kHack) + "\t"), std::string::npos) << ours;
  EXPECT_EQ(ours.substr(ours.size() - 2), "\\n");  // closed, not continued
  // Only that one line changed and one line came in; `selected:` still names the 4th hack.
  std::string expected = kUserFile;
  const std::size_t hextrailEnd = expected.find("\\n\n", expected.find("hextrail")) + 2;
  expected.replace(hextrailEnd, 1, "\\\n" + ours + "\n");
  EXPECT_EQ(added.text, expected);

  // Twice is once; out again gives back the very file.
  const auto again = AddXscreensaverHack(added.text, "marwick3d", kHack);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(again.text, added.text);
  const auto removed = RemoveXscreensaverHack(added.text, "marwick3d");
  ASSERT_TRUE(removed.changed);
  EXPECT_EQ(removed.text, kUserFile);
  EXPECT_FALSE(RemoveXscreensaverHack(kUserFile, "marwick3d").changed);
}

TEST(XscreensaverPrograms, an_entry_the_user_switched_off_is_switched_on_in_its_place) {
  const std::string off = std::string(kUserFile).replace(
      std::string(kUserFile).find("\t\t\t\tmaze"), 0, "- GL: \"Garden\" /opt/m3d/marwick3d -root \\n");
  const auto added = AddXscreensaverHack(off, "marwick3d", kHack);
  ASSERT_TRUE(added.changed);
  EXPECT_EQ(CountEntries(added.text, "marwick3d"), 1);
  EXPECT_NE(added.text.find("  GL: \"Garden\" /opt/m3d/marwick3d -root \\n\t\t\t\tmaze"),
            std::string::npos);
  // A switched-on one, even with a name and another path, is left alone.
  EXPECT_FALSE(AddXscreensaverHack(added.text, "marwick3d", kHack).changed);
}

TEST(XscreensaverPrograms, lists_of_other_shapes_and_the_way_back) {
  struct Case {
    const char* name;
    std::string file;
    std::string after;  // the expected file after install
    std::string back;   // after uninstall: the file itself unless install had to add a list
  };
  const std::string ours = std::string("  GL: \t\t\t\t") + kHack + "\t\t\t    \\n";
  const Case cases[] = {
      {"no list at all", "mode: random\n", "mode: random\nprograms:\t\t\\\n" + ours + "\n",
       "mode: random\nprograms:\t\t\n"},
      {"empty file", "", "programs:\t\t\\\n" + ours + "\n", "programs:\t\t\n"},
      {"an empty list", "programs:\nmode: one\n", "programs:\\\n" + ours + "\nmode: one\n", ""},
      {"as XScreenSaver saves it: every entry continued, a blank line ends the list",
       "programs:\t\\\n\tmaze --root\t\\n\\\n\n\nlock: False\n",
       "programs:\t\\\n\tmaze --root\t\\n\\\n" + ours + "\\\n\n\nlock: False\n", ""},
      {"blank lines with blanks in them end the list",
       "programs:\t\\\n\tmaze --root\t\\n\\\n\t\\\n  \nlock: False\n",
       "programs:\t\\\n\tmaze --root\t\\n\\\n" + ours + "\\\n\t\\\n  \nlock: False\n", ""},
      {"the file ends inside the list", "programs: \\\n maze -root \\n\\\n",
       "programs: \\\n maze -root \\n\\\n" + ours + "\\\n", ""},
      {"last entry not closed, no final newline", "programs: \\\n maze -root",
       "programs: \\\n maze -root\\\n\\n" + ours, ""},
      {"CR LF lines", "programs:\t\\\r\n maze -root \\n\r\nlock: False\r\n",
       "programs:\t\\\r\n maze -root \\n\\\r\n" + ours + "\nlock: False\r\n", ""},
      {"`selected:` past the list's end names no hack and stays", "selected: 2\nprograms: a -root \\n\n",
       "selected: 2\nprograms: a -root \\n\\\n" + ours + "\n", ""},
      {"a commented-out list first", "! programs: old \\n\nprograms: maze -root \\n\n",
       "! programs: old \\n\nprograms: maze -root \\n\\\n" + ours + "\n", ""},
  };
  for (const Case& c : cases) {
    const auto added = AddXscreensaverHack(c.file, "marwick3d", kHack);
    EXPECT_TRUE(added.changed) << c.name;
    EXPECT_EQ(added.text, c.after) << c.name;
    const auto removed = RemoveXscreensaverHack(added.text, "marwick3d");
    EXPECT_TRUE(removed.changed) << c.name;
    EXPECT_EQ(removed.text, c.back.empty() ? c.file : c.back) << c.name;
  }
}

TEST(XscreensaverPrograms, removing_keeps_the_selected_hack_and_the_neighbours_on_a_line) {
  const std::string file =
      "selected: 4\n"  // hextrail
      "programs: \\\n"
      "  maze -root \\n\\\n"
      "  GL: marwick3d -root \\n  qix -root \\n\\\n"  // two entries on one line
      "\\n\\\n"                                       // a blank one: not counted
      "  GL: /x/marwick3d -root \\n\\\n"
      "  hextrail -root \\n\n";
  const auto removed = RemoveXscreensaverHack(file, "marwick3d");
  ASSERT_TRUE(removed.changed);
  EXPECT_EQ(removed.text,
            "selected: 2\n"
            "programs: \\\n"
            "  maze -root \\n\\\n"
            "  qix -root \\n\\\n"
            "\\n\\\n"
            "  hextrail -root \\n\n");
  // Our entry last: the line before it ends the list now.
  const auto last = RemoveXscreensaverHack("programs: \\\n a -root \\n\\\n marwick3d -root \\n\nx: 1\n",
                                           "marwick3d");
  EXPECT_EQ(last.text, "programs: \\\n a -root \\n\nx: 1\n");
  const auto only = RemoveXscreensaverHack("programs: \\\n marwick3d -root \\n\n", "marwick3d");
  EXPECT_EQ(only.text, "programs: \n");
  // A CR before a continuing backslash ends our name as white space does: that entry goes
  // too, and does not come back as the line's end once the backslash is gone.
  const auto cr = RemoveXscreensaverHack("programs: a -root \\n marwick3d\r\\\n marwick3d -root \\n\n",
                                         "marwick3d");
  EXPECT_EQ(cr.text, "programs: a -root \\n\n");
  EXPECT_FALSE(RemoveXscreensaverHack(cr.text, "marwick3d").changed);
}

TEST(XscreensaverPrograms, the_system_default_list_becomes_a_user_list) {
  const std::string appDefaults =
      "! comment\n*fade:\tTrue\n*programs:\t\\\n\t\tmaze --root \\n\\\n  GL: \t\tsproingies --root \\n\n*lock: False\n";
  EXPECT_EQ(platform::XscreensaverDefaultPrograms(appDefaults),
            "programs:\t\\\n\t\tmaze --root \\n\\\n  GL: \t\tsproingies --root \\n\n");
  EXPECT_EQ(platform::XscreensaverDefaultPrograms("*lock: False\n"), "");
}

class XscreensaverFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char folder[] = "/tmp/marwick-xss-test.XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    dir_ = folder;
    paths_.userFile = dir_ + "/.xscreensaver";
    paths_.appDefaults = dir_ + "/XScreenSaver";
    paths_.hack = "/usr/libexec/xscreensaver/marwick3d";
  }
  void TearDown() override {
    std::error_code removed;
    std::filesystem::remove_all(dir_, removed);
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static void Write(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  std::string dir_;
  platform::XscreensaverPaths paths_;
};

TEST_F(XscreensaverFile, install_keeps_a_backup_and_the_permissions_and_uninstall_undoes_it) {
  Write(paths_.userFile, kUserFile);
  ASSERT_EQ(chmod(paths_.userFile.c_str(), 0600), 0);
  EXPECT_EQ(platform::InstallXscreensaverHack(paths_), 0);
  const std::string installed = Read(paths_.userFile);
  EXPECT_EQ(CountEntries(installed, "marwick3d -root"), 1);
  EXPECT_EQ(Read(paths_.userFile + ".bak"), kUserFile);
  struct stat info {};
  ASSERT_EQ(stat(paths_.userFile.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);

  EXPECT_EQ(platform::InstallXscreensaverHack(paths_), 0);  // nothing to do: no new backup
  EXPECT_EQ(Read(paths_.userFile), installed);
  EXPECT_EQ(Read(paths_.userFile + ".bak"), kUserFile);

  EXPECT_EQ(platform::UninstallXscreensaverHack(paths_), 0);
  EXPECT_EQ(Read(paths_.userFile), kUserFile);
  EXPECT_EQ(Read(paths_.userFile + ".bak"), installed);
}

TEST_F(XscreensaverFile, without_a_user_file_install_starts_from_the_system_list) {
  Write(paths_.appDefaults, "*programs:\t\\\n  maze --root \\n\\\n  qix --root \\n\n");
  EXPECT_EQ(platform::UninstallXscreensaverHack(paths_), 0);  // nothing there: nothing to do
  EXPECT_EQ(access(paths_.userFile.c_str(), F_OK), -1);
  EXPECT_EQ(platform::InstallXscreensaverHack(paths_), 0);
  const std::string text = Read(paths_.userFile);
  EXPECT_NE(text.find("programs:\t\\\n  maze --root \\n\\\n  qix --root \\n\\\n  GL: "),
            std::string::npos) << text;
  EXPECT_EQ(CountEntries(text, "/usr/libexec/xscreensaver/marwick3d -root"), 1);

  paths_.hack = "/opt/my saver/marwick3d";  // XScreenSaver splits commands at blanks
  EXPECT_EQ(platform::InstallXscreensaverHack(paths_), 1);
  EXPECT_EQ(Read(paths_.userFile), text);
}

// Files saved by XScreenSaver's own settings program (6.06): a fresh user's, and one whose
// list held our named entry, which the program rewrote in its own way ("--root").
TEST_F(XscreensaverFile, install_and_uninstall_cycles_give_back_files_xscreensaver_saved) {
  for (const char* name : {"saved_fresh.xscreensaver", "saved_with_named_entry.xscreensaver"}) {
    SCOPED_TRACE(name);
    const std::string saved = Read(std::string(MARWICK_XSCREENSAVER_FILES) + "/" + name);
    ASSERT_FALSE(saved.empty());
    Write(paths_.userFile, saved);
    // A list that holds us already: uninstall first; from then on the cycles start there.
    const bool listed = CountEntries(saved, "/marwick3d ") > 0;
    if (listed) {
      EXPECT_EQ(platform::InstallXscreensaverHack(paths_), 0);
      EXPECT_EQ(Read(paths_.userFile), saved) << "install changed a list that had us";
      EXPECT_EQ(platform::UninstallXscreensaverHack(paths_), 0);
    }
    const std::string before = Read(paths_.userFile);
    EXPECT_EQ(CountEntries(before, "/marwick3d "), 0);
    for (int cycle = 1; cycle <= 3; ++cycle) {
      SCOPED_TRACE(cycle);
      ASSERT_EQ(platform::InstallXscreensaverHack(paths_), 0);
      const std::string installed = Read(paths_.userFile);
      EXPECT_EQ(CountEntries(installed, "/marwick3d "), 1);
      EXPECT_NE(installed.find("  GL: \t\t\t\t\"Marwick 3D Garden Clock\" " + paths_.hack + " -root"),
                std::string::npos);
      ASSERT_EQ(platform::UninstallXscreensaverHack(paths_), 0);
      EXPECT_EQ(Read(paths_.userFile), before);
    }
  }
}

}  // namespace
