#include "settings/ui_text_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {
UiTextTable Parsed(const std::string& text) {
  UiTextTable table;
  table.Parse(text.data(), text.size());
  return table;
}
}  // namespace

TEST(UiTextTable, keys_match_in_any_case_and_blank_values_stay_blank) {
  const UiTextTable t = Parsed(
      "---- heading ----\r\n#Fullscreen_antialiasing#\r\nFullscreen Antialiasing\r\n"
      "#none#\r\n\r\n#ok#\r\nOK\r\n");
  EXPECT_EQ(t.Find("FULLSCREEN_Antialiasing"), "Fullscreen Antialiasing");
  EXPECT_EQ(t.Find("none"), "");
  EXPECT_EQ(t.Find("ok"), "OK");
  EXPECT_EQ(t.Find("missing"), "");
}

TEST(UiTextTable, matching_rule_allows_a_missing_closing_mark_but_not_a_longer_key) {
  const UiTextTable t = Parsed("#ok\nA\n#okay#\nB\n#ok#\nC\n#last#");
  EXPECT_EQ(t.Find("ok"), "A");      // "#ok" without the closing mark matches first
  EXPECT_EQ(t.Find("oka"), "");      // "#okay#" is three longer than the key
  EXPECT_EQ(t.Find("okay"), "B");
  EXPECT_EQ(t.Find("last"), "");     // a key line on the very last line is never found
}

TEST(UiTextTable, cr_lf_and_nul_bytes_are_dropped_and_only_inner_key_letters_fold) {
  const std::string text("#AB#\r\nx\0y\r\n#Cd", 14);
  const UiTextTable t = Parsed(text);
  ASSERT_EQ(t.LineCount(), 3);
  EXPECT_EQ(t.Line(0), "#ab#");
  EXPECT_EQ(t.Line(1), "xy");
  EXPECT_EQ(t.Line(2), "#cd");  // the last character is not folded, the inner one is
  EXPECT_EQ(Parsed("#OK\nv\n").Line(0), "#oK");
}

TEST(UiTextTable, a_heading_line_is_kept_but_never_matches_a_key) {
  const UiTextTable t = Parsed("------- Sound -------\n#a#\nb\n");
  EXPECT_EQ(t.LineCount(), 3);
  EXPECT_EQ(t.Find("------ sound -------"), "");
  EXPECT_EQ(t.Find("------"), "");
  EXPECT_EQ(t.Find("a"), "b");
}

TEST(UiTextTable, about_text_splits_into_at_most_seven_lines) {
  UiTextTable t = Parsed("#about_window_text#\nOne%Two%Three\n");
  EXPECT_EQ(t.AboutLine(0), "One");
  EXPECT_EQ(t.AboutLine(2), "Three");
  for (int i = 3; i < UiTextTable::kAboutLines; ++i) EXPECT_EQ(t.AboutLine(i), "");

  t = Parsed("#about_window_text#\n1%2%3%4%5%6%7%8%9\n");
  EXPECT_EQ(t.AboutLine(6), "7");  // the eighth part and beyond are dropped
}

TEST(UiTextTable, capacity_refuses_lines_beyond_two_hundred) {
  std::string text;
  for (int i = 0; i < 150; ++i) text += "#k" + std::to_string(i) + "#\nv" + std::to_string(i) + "\n";
  const UiTextTable t = Parsed(text);
  EXPECT_EQ(t.LineCount(), UiTextTable::kCapacity);
  EXPECT_EQ(t.Find("k99"), "v99");
  EXPECT_EQ(t.Find("k100"), "");
}

TEST(UiTextTable, the_shipped_captions_hold_every_key_the_dialog_asks_for) {
  UiTextTable t;
  t.Load();
  const struct { const char* key; const char* text; } rows[] = {
      {"video_mode_selection", "Video Mode"},
      {"use_desktop_settings", "Use Desktop Settings"},
      {"sound_control", "Sound Control"},
      {"master_volume:", "Volume"},
      {"enable_music", "Enable Music"},
      {"enable_sfx", "Enable SFX"},
      {"graphics", "Graphics"},
      {"gamma_control:", "Gamma Control:"},
      {"fullscreen_antialiasing", "Fullscreen Antialiasing"},
      {"none", "None"},
      {"samples", "samples"},
      {"products", "Products"},
      {"visit_our_official_web-site_for_more_great_3d_screensavers",
       "Visit our official web-site for more great 3D screensavers"},
      {"misc_options", "Misc Options"},
      {"show_fps", "Show FPS"},
      {"show_time", "Show Time"},
      {"24h_style", "24h format"},
      {"12h_style", "12h format"},
      {"exit_on_mouse_move", "Exit on Mouse Move"},
      {"visit...", "Visit..."},
      {"about", "About"},
      {"restore_defaults", "Restore Defaults"},
      {"ok", "OK"},
      {"cancel", "Cancel"},
      {"screensaver_configuration", "Lunavale 3D Screensaver Configuration"},
  };
  for (const auto& row : rows) EXPECT_EQ(t.Find(row.key), row.text) << row.key;
  EXPECT_EQ(t.AboutLine(0), "Lunavale 3D Screensaver");
  for (int i = 1; i < UiTextTable::kAboutLines; ++i) EXPECT_FALSE(t.AboutLine(i).empty()) << i;
}
