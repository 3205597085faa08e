#pragma once
// The flower letters of the date banner: digit glyphs of 4 x 5 cells and month glyphs of
// three 5 x 5 blocks, written into a 60 x 60 cell map ('#' = lettering type 3, '.' = the
// banner's bare type 9). Rows run top to bottom of the table, which in the garden is the
// glyph turned by 180 degrees, so it reads upright from the +z side.
#include <cstdint>
#include <vector>

namespace mediagen::world {

inline constexpr int kDayTensColumn = 51, kDayUnitsColumn = 46;
inline constexpr int kYearColumns[4] = {19, 14, 9, 4};  // thousands first
inline constexpr int kMonthColumns[3] = {26, 32, 38};
inline constexpr int kGlyphRow = 5;

// Writes nothing for a digit outside 0..9 or a month outside 1..12, or a block that would not
// fit the map.
void PlantDigit(std::vector<std::int32_t>& cells, int side, int digit, int column, int row);
void PlantMonth(std::vector<std::int32_t>& cells, int side, int month);
// Day, month and four-digit year at the banner's places.
void PlantDate(std::vector<std::int32_t>& cells, int side, int day, int month, int year);

}  // namespace mediagen::world
