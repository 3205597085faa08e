#include "settings/defaults_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/message_box_recorder.h"

namespace {
// Code page 1251 texts of the two defaults-file messages.
const std::string kBadFormat =
    "\xED\xE5\xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xFB\xE9 \xF4\xEE\xF0\xEC\xE0\xF2 "
    "\xF4\xE0\xE9\xEB\xE0 def_settings.txt";
const std::string kNotFound =
    "\xCD\xE5 \xED\xE0\xE9\xE4\xE5\xED \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0 \xE2 "
    "\xF4\xE0\xE9\xEB\xE5 def_settings.txt";

DefaultsTable Parsed(const std::string& text) {
  DefaultsTable table;
  table.Parse(text.data(), text.size());
  return table;
}
}  // namespace

TEST(DefaultsTable, blanks_tabs_comments_and_high_bytes_are_dropped_from_a_line) {
  MessageBoxRecorder boxes;
  const DefaultsTable table = Parsed(
      "  Music\t=\ttrue ; the music \xEC\xF3\xE7\xFB\xEA\xE0\r\n"
      "; \xCA\xEE\xEC\xEC\xE5\xED\xF2\xE0\xF0\xE8\xE9\r\n"
      "\r\n"
      "MusicVolume = 75abc;\r\n");
  ASSERT_EQ(table.Count(), 2);
  EXPECT_EQ(table.KeyAt(0), "Music");
  EXPECT_EQ(table.ValueAt(0), "true");
  EXPECT_EQ(table.ReadDefaultInt("Music"), 1);
  EXPECT_EQ(table.ReadDefaultInt("MusicVolume"), 75);  // leading digits only
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(DefaultsTable, lookup_folds_ascii_case_and_takes_the_first_match) {
  MessageBoxRecorder boxes;
  const DefaultsTable table = Parsed("musicvolume=40;\r\nMUSICVOLUME=90;\r\n");
  EXPECT_EQ(table.FindDefault("MusicVolume"), "40");
  EXPECT_TRUE(boxes.shown().empty());
}

TEST(DefaultsTable, only_the_lower_case_words_are_booleans) {
  MessageBoxRecorder boxes;
  const DefaultsTable table =
      Parsed("a=TRUE;\r\nb=true;\r\nc=false;\r\nd=-12x;\r\ne=;\r\nf=99999999999;\r\n");
  EXPECT_EQ(table.ReadDefaultInt("a"), 0);
  EXPECT_EQ(table.ReadDefaultInt("b"), 1);
  EXPECT_EQ(table.ReadDefaultInt("c"), 0);
  EXPECT_EQ(table.ReadDefaultInt("d"), -12);
  EXPECT_EQ(table.ReadDefaultInt("e"), 0);
  EXPECT_EQ(table.ReadDefaultInt("f"), 2147483647);  // saturates instead of overflowing
}

TEST(DefaultsTable, a_line_without_equals_is_reported_once_and_stored_whole) {
  MessageBoxRecorder boxes;
  const DefaultsTable table = Parsed("Music true;\r\n");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kBadFormat);
  EXPECT_EQ(boxes.shown()[0].caption, "");
  ASSERT_EQ(table.Count(), 1);
  EXPECT_EQ(table.KeyAt(0), "Musictrue");
  EXPECT_EQ(table.ValueAt(0), "Musictrue");

  boxes.clear();
  EXPECT_EQ(table.ReadDefaultInt("Music"), 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text, kNotFound);
  EXPECT_EQ(boxes.shown()[0].caption, "music");  // the folded key
}

TEST(DefaultsTable, line_ends_and_capacity) {
  MessageBoxRecorder boxes;
  // A lone LF does not end a line (only CR does), so the two settings run together.
  EXPECT_EQ(Parsed("a=1\nb=2\r\n").ValueAt(0), "1b=2");
  // CR without LF, and no line end at all on the last line.
  const DefaultsTable crOnly = Parsed("a=1\rb=2");
  ASSERT_EQ(crOnly.Count(), 2);
  EXPECT_EQ(crOnly.ValueAt(1), "2");

  std::string many;
  for (int i = 0; i < 150; ++i) many += "k" + std::to_string(i) + "=" + std::to_string(i) + ";\r\n";
  const DefaultsTable full = Parsed(many);
  EXPECT_EQ(full.Count(), DefaultsTable::kCapacity);
  EXPECT_EQ(full.ReadDefaultInt("k99"), 99);
  EXPECT_EQ(full.ReadDefaultInt("k100"), 0);  // refused, so not found
  EXPECT_EQ(boxes.shown().size(), 1u);
}

TEST(DefaultsTable, an_empty_table_reports_every_lookup) {
  MessageBoxRecorder boxes;
  DefaultsTable table;
  table.Parse(nullptr, 0);
  SaverSettings defaults{};
  std::uint8_t bump = 7;
  ApplyDefaults(table, defaults, bump);
  EXPECT_EQ(boxes.shown().size(), 14u);
  EXPECT_EQ(bump, 0);
  EXPECT_EQ(defaults.MusicVolume, 0);
}

TEST(ApplyDefaults, gamma_keeps_its_low_eight_bits_and_flags_become_zero_or_one) {
  MessageBoxRecorder boxes;
  const DefaultsTable table = Parsed(
      "UseBumpWater=5;\r\nDigClock_24H=2;\r\nExitOnMouseMove=3;\r\nFSAA=4;\r\n"
      "GammControl=300;\r\nMBitCount=16;\r\nMH=480;\r\nMW=640;\r\nMusic=false;\r\n"
      "SFX=true;\r\nMusicVolume=30;\r\nShowFPS=true;\r\nShowTime=false;\r\nUseDktpSet=false;\r\n");
  SaverSettings s{};
  std::uint8_t bump = 0;
  ApplyDefaults(table, s, bump);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(bump, 1);
  EXPECT_EQ(s.DigClock_24H, 1);
  EXPECT_EQ(s.ExitOnMouseMove, 3);  // stored as read
  EXPECT_EQ(s.FSAA, 4);
  EXPECT_EQ(s.GmCntrl, 44);
  EXPECT_EQ(s.BitCount, 16);
  EXPECT_EQ(s.Height, 480);
  EXPECT_EQ(s.Width, 640);
  EXPECT_EQ(s.Music, 0);
  EXPECT_EQ(s.SFX, 1);
  EXPECT_EQ(s.MusicVolume, 30);
  EXPECT_EQ(s.ShowFPS, 1);
  EXPECT_EQ(s.ShowTime, 0);
  EXPECT_EQ(s.UseDesktopSettings, 0);
}

TEST(DefaultsFile, the_shipped_file_gives_the_factory_settings_without_a_message) {
  MessageBoxRecorder boxes;
  DefaultsTable table;
  table.LoadDefaultsFile();
  SaverSettings s{};
  std::uint8_t bump = 0;
  ApplyDefaults(table, s, bump);
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_EQ(s.ShowFPS, 0);
  EXPECT_EQ(s.ExitOnMouseMove, 0);
  EXPECT_EQ(s.ShowTime, 1);
  EXPECT_EQ(s.Music, 1);
  EXPECT_EQ(s.SFX, 1);
  EXPECT_EQ(s.MusicVolume, 75);
  EXPECT_EQ(s.Width, 800);
  EXPECT_EQ(s.Height, 600);
  EXPECT_EQ(s.BitCount, 32);
  EXPECT_EQ(s.FSAA, 0);
  EXPECT_EQ(s.UseDesktopSettings, 1);
  EXPECT_EQ(s.DigClock_24H, 0);
  EXPECT_EQ(s.GmCntrl, 100);
  EXPECT_EQ(bump, 1);
  EXPECT_EQ(table.FindDefault("main_web_site_url").rfind("https://", 0), 0u);
}
