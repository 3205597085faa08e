#include "frame_host/readout_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {
// Renders a row as text: digits, ':', 'A', 'M', 'P', '.', and '_' for an empty cell.
std::string Show(const ReadoutRow& row) {
  std::string s;
  for (int i = 0; i < row.count; ++i) {
    const int g = row.cells[i];
    s += g < 0 ? '_' : g < 10 ? char('0' + g) : g == kGlyphColon ? ':' : g == kGlyphDot ? '.'
         : g == kGlyphA ? 'A' : g == kGlyphM ? 'M' : 'P';
  }
  return s;
}
}  // namespace

TEST(ReadoutText, time_rows_in_both_styles) {
  const struct { int h, m, s; bool h24; const char* shown; int shift; } cases[] = {
      {0, 0, 0, true, "00:00:00", 0},
      {9, 5, 7, true, "09:05:07", 0},
      {0, 0, 0, false, "12:00:00AM", 2},
      {12, 15, 0, false, "12:15:00PM", 2},
      {13, 15, 0, false, "_1:15:00PM", 2},
      {10, 0, 0, false, "10:00:00AM", 2},
      {21, 5, 7, false, "_9:05:07PM", 2},
      {11, 59, 59, false, "11:59:59AM", 2},
  };
  for (const auto& c : cases) {
    const ReadoutRow row = TimeRow(c.h, c.m, c.s, c.h24);
    EXPECT_EQ(Show(row), c.shown);
    EXPECT_EQ(row.firstCellShift, c.shift);
  }
}

TEST(ReadoutText, fps_rows) {
  EXPECT_EQ(Show(FpsRow(0)), "0");
  EXPECT_EQ(Show(FpsRow(60)), "60");
  EXPECT_EQ(Show(FpsRow(120)), "120");
}
