#include "lettering.h"

#include <algorithm>

namespace mediagen {

CoverageMask Blurred(const CoverageMask& m, int radius) {
  CoverageMask out;
  out.width = m.width + 2 * radius;
  out.height = m.height + 2 * radius;
  out.baseline = m.baseline + radius;
  out.value.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0.0f);
  for (int y = 0; y < m.height; ++y)
    for (int x = 0; x < m.width; ++x)
      out.value[static_cast<std::size_t>(y + radius) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x + radius)] = m.at(x, y);
  const int r = std::max(1, radius / 2);
  std::vector<float> tmp(out.value.size());
  for (int pass = 0; pass < 3; ++pass) {
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        float s = 0;
        for (int k = -r; k <= r; ++k) s += out.at(x + k, y);
        tmp[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] = s / static_cast<float>(2 * r + 1);
      }
    }
    for (int y = 0; y < out.height; ++y) {
      for (int x = 0; x < out.width; ++x) {
        float s = 0;
        for (int k = -r; k <= r; ++k) {
          const int yy = y + k;
          if (yy >= 0 && yy < out.height) s += tmp[static_cast<std::size_t>(yy) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)];
        }
        out.value[static_cast<std::size_t>(y) * static_cast<std::size_t>(out.width) + static_cast<std::size_t>(x)] = s / static_cast<float>(2 * r + 1);
      }
    }
  }
  return out;
}

void DrawMask(Raster& r, const CoverageMask& m, int x, int y, Rgb c, float opacity) {
  for (int j = 0; j < m.height; ++j)
    for (int i = 0; i < m.width; ++i) r.Blend(x + i, y + j, c, m.at(i, j) * opacity);
}

void DrawMaskWithAlpha(Raster& r, const CoverageMask& m, int x, int y, Rgb c, float opacity) {
  for (int j = 0; j < m.height; ++j) {
    for (int i = 0; i < m.width; ++i) {
      const int px = x + i, py = y + j;
      if (px < 0 || py < 0 || px >= r.width() || py >= r.height()) continue;
      const float k = Clamp01(m.at(i, j) * opacity);
      if (k <= 0) continue;
      Rgba& p = r.at(px, py);
      const float a = k + p.a * (1 - k);
      // Colour weighted by coverage over what was there (premultiplied "over").
      const float w = a > 0 ? k / a : 0;
      p.r = p.r + (c.r - p.r) * w;
      p.g = p.g + (c.g - p.g) * w;
      p.b = p.b + (c.b - p.b) * w;
      p.a = a;
    }
  }
}

}  // namespace mediagen
