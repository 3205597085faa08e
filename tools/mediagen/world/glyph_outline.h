#pragma once
// Reads a character's outline from a TrueType font with FreeType and flattens its curves into
// closed polygons, in font units (x right, y up, baseline at y = 0).
//
// Quadratic and cubic segments are split into a fixed number of straight pieces, so the result
// depends only on the font file. Throws std::runtime_error when the font cannot be opened or
// has no such character.
#include <string>
#include <vector>

#include "world/geometry.h"

namespace mediagen::world {

struct GlyphOutline {
  std::vector<std::vector<Vec2f>> contours;
  Vec2f min, max;  // control box of the flattened points
};

// The serif face of the clock's numerals (Debian package fonts-dejavu-core).
inline constexpr const char* kNumeralFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf";

GlyphOutline LoadGlyphOutline(const std::string& fontPath, char32_t character, int curveSteps = 6);

}  // namespace mediagen::world
