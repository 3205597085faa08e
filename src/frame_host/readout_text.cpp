#include "frame_host/readout_text.h"

#include <cstdio>

namespace {
// A character's glyph: its code minus '0' (':' is the colon); anything below '0' is the dot.
int GlyphOf(char c) { return c < '0' ? kGlyphDot : c - '0'; }

void Append(ReadoutRow& row, int glyph) {
  if (row.count < ReadoutRow::kMaxCells) row.cells[row.count++] = glyph;
}
}  // namespace

ReadoutRow TimeRow(int hour, int minute, int second, bool twentyFourHour) {
  ReadoutRow row;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d:%02d", hour % 24, minute % 60, second % 60);
  if (twentyFourHour) {
    for (int i = 0; i < 8; ++i) Append(row, GlyphOf(text[i]));
    return row;
  }
  const int h = hour % 24;
  const int shown = h == 0 ? 12 : (h > 12 ? h - 12 : h);
  row.firstCellShift = 2;
  Append(row, shown / 10 == 0 ? -1 : shown / 10);
  Append(row, shown % 10);
  for (int i = 2; i < 8; ++i) Append(row, GlyphOf(text[i]));
  Append(row, h < 12 ? kGlyphA : kGlyphP);
  Append(row, kGlyphM);
  return row;
}

ReadoutRow FpsRow(std::uint32_t framesPerSecond) {
  ReadoutRow row;
  char text[16];
  std::snprintf(text, sizeof text, "%i", static_cast<int>(framesPerSecond));
  for (const char* p = text; *p != '\0'; ++p) Append(row, GlyphOf(*p));
  return row;
}
