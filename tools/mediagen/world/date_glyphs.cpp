// The banner is planted with the saver's own glyph writer, so the shipped map and the date
// the saver replants can never disagree.
#include "world/date_glyphs.h"

#include "environment/date_glyphs.h"

namespace mediagen::world {

void PlantDate(std::vector<std::int32_t>& cells, int side, int day, int month, int year) {
  if (cells.size() < static_cast<std::size_t>(side) * static_cast<std::size_t>(side)) return;
  std::int32_t* map = cells.data();
  WriteDigitGlyph(map, side, side, day / 10 % 10, kDayTensColumn, kBannerRow);
  WriteDigitGlyph(map, side, side, day % 10, kDayUnitsColumn, kBannerRow);
  WriteMonthGlyphs(map, side, side, month);
  for (int i = 0, div = 1000; i < 4; ++i, div /= 10) {
    WriteDigitGlyph(map, side, side, year / div % 10, kYearColumns[i], kBannerRow);
  }
}

}  // namespace mediagen::world
