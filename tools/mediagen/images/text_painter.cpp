#include "text_painter.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include <ft2build.h>
#include FT_FREETYPE_H

namespace mediagen {

std::string SerifFontPath() { return MEDIAGEN_FONT_DIR "/DejaVuSerif.ttf"; }
std::string SerifBoldFontPath() { return MEDIAGEN_FONT_DIR "/DejaVuSerif-Bold.ttf"; }

struct TextPainter::Impl {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
};

TextPainter::TextPainter(const std::string& fontPath) : impl_(new Impl) {
  if (FT_Init_FreeType(&impl_->library) != 0) {
    delete impl_;
    throw std::runtime_error("FreeType could not be initialised");
  }
  if (FT_New_Face(impl_->library, fontPath.c_str(), 0, &impl_->face) != 0) {
    FT_Done_FreeType(impl_->library);
    delete impl_;
    throw std::runtime_error("cannot open font " + fontPath);
  }
}

TextPainter::~TextPainter() {
  FT_Done_Face(impl_->face);
  FT_Done_FreeType(impl_->library);
  delete impl_;
}

CoverageMask TextPainter::Render(const std::string& text, int pixelHeight, int pad) const {
  FT_Face face = impl_->face;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelHeight));
  struct Placed {
    int x, y, w, h;
    std::vector<unsigned char> pixels;
  };
  std::vector<Placed> glyphs;
  int penX = 0;
  int minX = INT_MAX, minY = INT_MAX, maxX = INT_MIN, maxY = INT_MIN;
  FT_UInt previous = 0;
  for (unsigned char ch : text) {
    const FT_UInt index = FT_Get_Char_Index(face, ch);
    if (previous != 0 && FT_HAS_KERNING(face)) {
      FT_Vector k;
      FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &k);
      penX += static_cast<int>(k.x >> 6);
    }
    previous = index;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) continue;
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    const FT_Bitmap& bm = face->glyph->bitmap;
    Placed p;
    p.x = penX + face->glyph->bitmap_left;
    p.y = -face->glyph->bitmap_top;
    p.w = static_cast<int>(bm.width);
    p.h = static_cast<int>(bm.rows);
    p.pixels.resize(static_cast<std::size_t>(p.w) * static_cast<std::size_t>(p.h));
    for (int r = 0; r < p.h; ++r) {
      for (int c = 0; c < p.w; ++c) {
        p.pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(p.w) + static_cast<std::size_t>(c)] =
            bm.buffer[r * bm.pitch + c];
      }
    }
    if (p.w > 0 && p.h > 0) {
      minX = std::min(minX, p.x);
      minY = std::min(minY, p.y);
      maxX = std::max(maxX, p.x + p.w);
      maxY = std::max(maxY, p.y + p.h);
      glyphs.push_back(std::move(p));
    }
    penX += static_cast<int>(face->glyph->advance.x >> 6);
  }
  CoverageMask mask;
  if (glyphs.empty()) return mask;
  mask.width = maxX - minX + 2 * pad;
  mask.height = maxY - minY + 2 * pad;
  mask.baseline = pad - minY;
  mask.value.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0.0f);
  for (const Placed& p : glyphs) {
    for (int r = 0; r < p.h; ++r) {
      for (int c = 0; c < p.w; ++c) {
        const int x = p.x - minX + pad + c;
        const int y = p.y - minY + pad + r;
        float& v = mask.value[static_cast<std::size_t>(y) * static_cast<std::size_t>(mask.width) + static_cast<std::size_t>(x)];
        v = std::min(1.0f, v + static_cast<float>(p.pixels[static_cast<std::size_t>(r) * static_cast<std::size_t>(p.w) + static_cast<std::size_t>(c)]) / 255.0f);
      }
    }
  }
  return mask;
}

}  // namespace mediagen
