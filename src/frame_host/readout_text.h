// What the read-out shows, cell by cell, as glyph indices of the digit set:
// 0-9 digits, 10 colon, 11 full stop, 12 A, 13 M, 14 P; -1 leaves a cell empty.
#pragma once
#include <cstdint>

enum ReadoutGlyph : int {
  kGlyphColon = 10,
  kGlyphDot = 11,
  kGlyphA = 12,
  kGlyphM = 13,
  kGlyphP = 14,
  kGlyphCount = 15,
};

struct ReadoutRow {
  static constexpr int kMaxCells = 12;
  int cells[kMaxCells];
  int count = 0;         // cells used (some may be -1)
  int firstCellShift = 0;  // cells to the left of the layout's x where the row starts
};

// HH:MM:SS in 24-hour style (8 cells); in 12-hour style the hour without a leading zero,
// then AM or PM (10 cells starting two cells further left, so both rows end together).
ReadoutRow TimeRow(int hour, int minute, int second, bool twentyFourHour);
// The rate as decimal digits ("%i").
ReadoutRow FpsRow(std::uint32_t framesPerSecond);
