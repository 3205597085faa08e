// Lettering with FreeType: renders a line of text in a TrueType font as an anti-aliased
// coverage mask, which painters then colour, shadow or glow as they like.
#pragma once

#include <string>
#include <vector>

namespace mediagen {

// Coverage 0..1 per pixel, row 0 at the top.
struct CoverageMask {
  int width = 0;
  int height = 0;
  std::vector<float> value;
  int baseline = 0;  // row of the text's baseline inside the mask
  float at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    return value[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
  }
};

// The font files the media use (Debian's fonts-dejavu-core), from the build configuration.
std::string SerifFontPath();
std::string SerifBoldFontPath();

class TextPainter {
 public:
  // Throws std::runtime_error when the font cannot be opened.
  explicit TextPainter(const std::string& fontPath);
  ~TextPainter();
  TextPainter(const TextPainter&) = delete;
  TextPainter& operator=(const TextPainter&) = delete;

  // Renders `text` (ASCII) with a pixel size of `pixelHeight` per em into a mask just large
  // enough to hold the ink, with `pad` empty pixels around it.
  CoverageMask Render(const std::string& text, int pixelHeight, int pad) const;

 private:
  struct Impl;
  Impl* impl_;
};

}  // namespace mediagen
