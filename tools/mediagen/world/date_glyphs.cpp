#include "world/date_glyphs.h"

#include <string_view>

namespace mediagen::world {
namespace {

constexpr std::string_view kDigits[10] = {
    "####/#..#/#..#/#..#/####", "..#./..#./..#./..#./..#.", "####/...#/####/#.../####", "####/#.../####/#.../####",
    "#.../#.../####/#..#/#..#", "####/#.../####/...#/####", "####/#..#/####/...#/####", "...#/...#/..#./.#../####",
    "####/#..#/####/#..#/####", "####/#.../####/#..#/####"};

constexpr std::string_view kMonths[12][3] = {
    {"#...#/##..#/#.#.#/#..##/#...#", "#####/....#/#####/....#/#####", ".###./#...#/#..../#..../#####"},
    {".####/#...#/.####/#...#/.####", "#####/....#/#####/....#/#####", "....#/....#/#####/....#/#####"},
    {"#...#/.#..#/.####/#...#/.####", "#...#/#####/#...#/.#.#./..#..", "#...#/#...#/#.#.#/##.##/#...#"},
    {"#...#/.#..#/.####/#...#/.####", "....#/....#/.####/#...#/.####", "#...#/#####/#...#/.#.#./..#.."},
    {"..#../..#../..#../.#.#./#...#", "#...#/#####/#...#/.#.#./..#..", "#...#/#...#/#.#.#/##.##/#...#"},
    {"#...#/##..#/#.#.#/#..##/#...#", "####./#...#/#...#/#...#/#...#", ".###./#...#/#..../#..../#####"},
    {"#####/....#/....#/....#/....#", "####./#...#/#...#/#...#/#...#", ".###./#...#/#..../#..../#####"},
    {".###./#...#/##..#/....#/####.", "####./#...#/#...#/#...#/#...#", "#...#/#####/#...#/.#.#./..#.."},
    {"....#/....#/.####/#...#/.####", "#####/....#/#####/....#/#####", "#####/#..../#####/....#/#####"},
    {"..#../..#../..#../..#../#####", "####./....#/....#/....#/####.", ".###./#...#/#...#/#...#/.###."},
    {"..#../.#.#./#...#/#...#/#...#", ".###./#...#/#...#/#...#/.###.", "#...#/##..#/#.#.#/#..##/#...#"},
    {"#####/#..../#####/....#/#####", "#####/....#/#####/....#/#####", ".####/#...#/#...#/#...#/.####"}};

void Write(std::vector<std::int32_t>& cells, int side, std::string_view glyph, int width, int column, int row) {
  if (column < 0 || row < 0 || column + width > side || row + 5 > side) return;
  if (cells.size() < static_cast<std::size_t>(side) * static_cast<std::size_t>(side)) return;
  int r = 0, c = 0;
  for (char ch : glyph) {
    if (ch == '/') {
      ++r;
      c = 0;
      continue;
    }
    cells[static_cast<std::size_t>((column + c) + (row + r) * side)] = ch == '#' ? 3 : 9;
    ++c;
  }
}

}  // namespace

void PlantDigit(std::vector<std::int32_t>& cells, int side, int digit, int column, int row) {
  if (digit < 0 || digit > 9) return;
  Write(cells, side, kDigits[digit], 4, column, row);
}

void PlantMonth(std::vector<std::int32_t>& cells, int side, int month) {
  if (month < 1 || month > 12) return;
  for (int b = 0; b < 3; ++b) Write(cells, side, kMonths[month - 1][b], 5, kMonthColumns[b], kGlyphRow);
}

void PlantDate(std::vector<std::int32_t>& cells, int side, int day, int month, int year) {
  PlantDigit(cells, side, day / 10 % 10, kDayTensColumn, kGlyphRow);
  PlantDigit(cells, side, day % 10, kDayUnitsColumn, kGlyphRow);
  PlantMonth(cells, side, month);
  for (int i = 0, div = 1000; i < 4; ++i, div /= 10) PlantDigit(cells, side, year / div % 10, kYearColumns[i], kGlyphRow);
}

}  // namespace mediagen::world
