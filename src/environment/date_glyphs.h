// The flower letters of the date banner: digits of 4 x 5 cells and three-letter months of
// three 5 x 5 blocks, written into the grass cell map (index column + row * columns) as
// type 3 (lettering) and type 9 (banner ground). Every cell of a block is written.
//
// Rows of the tables run with increasing row (towards -z), columns with increasing column
// (towards +x): in that grid order each glyph is turned by 180 degrees, so it reads upright
// for the viewer on the +z side.
#pragma once
#include <cstdint>

constexpr std::int32_t kLetteringCell = 3;
constexpr std::int32_t kBannerCell = 9;

// Banner placement: every digit at row 5; day tens at column 51, day units at 46; the year's
// digits at 19, 14, 9, 4 (thousands first); the month's blocks at columns 26, 32, 38.
constexpr int kBannerRow = 5;
constexpr int kDayTensColumn = 51, kDayUnitsColumn = 46;
constexpr int kYearColumns[4] = {19, 14, 9, 4};
constexpr int kMonthColumns[3] = {26, 32, 38};

// False, writing nothing, for a digit outside 0..9 or a month outside 1..12. Cells of a block
// that would fall outside the map are not written.
bool WriteDigitGlyph(std::int32_t* cells, int columns, int rows, int digit, int column, int row);
bool WriteMonthGlyphs(std::int32_t* cells, int columns, int rows, int month);
