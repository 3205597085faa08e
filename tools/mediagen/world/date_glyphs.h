#pragma once
// The date planted into the shipped grass map, with the saver's own flower glyphs
// (src/environment/date_glyphs.h: lettering type 3 on the banner's bare type 9).
#include <cstdint>
#include <vector>

namespace mediagen::world {

// Day, month and four-digit year at the banner's places (the saver's glyph tables and
// columns); nothing for a map smaller than side x side.
void PlantDate(std::vector<std::int32_t>& cells, int side, int day, int month, int year);

}  // namespace mediagen::world
