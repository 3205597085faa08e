// The clock read-out's glyphs in archive 452: 64 x 64 JPEGs of a light glyph on black.
// The read-out darkens the scene by the glyph's brightness and then adds the glyph, so
// black means "leave the scene alone" and the soft glow becomes a gentle dark halo.
#include "lettering.h"
#include "painters.h"
#include "text_painter.h"

namespace mediagen {

void PaintReadoutDigits(MediaOutput& out) {
  const TextPainter font(SerifBoldFontPath());
  constexpr int kSize = 64;
  constexpr int kPixelHeight = 54;
  // All glyphs share one baseline so the row of digits lines up.
  const CoverageMask reference = font.Render("0", kPixelHeight, 0);
  const int baseline = (kSize + reference.height) / 2;
  struct Glyph {
    const char* text;
    const char* name;
  };
  const Glyph glyphs[] = {{"0", "0"}, {"1", "1"}, {"2", "2"}, {"3", "3"}, {"4", "4"}, {"5", "5"}, {"6", "6"},
                          {"7", "7"}, {"8", "8"}, {"9", "9"}, {"A", "A"}, {"P", "P"}, {"M", "M"}, {".", "dot"},
                          {":", "ddot"}};
  for (const Glyph& g : glyphs) {
    Raster img(kSize, kSize, {0, 0, 0, 1});
    const std::string text = g.text;
    // Letters are narrower in the cell than the serif capitals would be at full size.
    const int px = (text == "M" || text == "A" || text == "P") ? kPixelHeight * 3 / 4 : kPixelHeight;
    const CoverageMask m = font.Render(text, px, 0);
    const int x = (kSize - m.width) / 2;
    const int y = baseline - m.baseline;
    const CoverageMask glow = Blurred(m, 4);
    DrawMask(img, glow, x - 4, y - 4, Hex(0x6a5a3a), 0.55f);
    DrawMask(img, m, x, y, Hex(0xfff4dc), 1.0f);
    out.Write("452/Digits/digit_" + std::string(g.name) + ".jpg", EncodeJpeg(img, 95));
  }
}

}  // namespace mediagen
