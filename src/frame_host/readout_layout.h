// Where the time and frames-per-second read-out sits. Positions and sizes are fractions of
// the viewport, x to the right and y downward. Cell i of a row starting at x0 has its
// top-left corner at (x0 + i * glyphWidth * spacing, y).
#pragma once
#include <cstdint>

struct ReadoutLayout {
  float glyphHeight = 0.048f;
  float glyphWidth = 0.037f;
  float spacing = 1.0f;
  float timeX = 0.7f, timeY = 0.92f;
  float fpsX = 0.01f, fpsY = 0.01f;
  std::uint8_t red = 255, green = 255, blue = 255;

  float Pitch() const { return glyphWidth * spacing; }
};
