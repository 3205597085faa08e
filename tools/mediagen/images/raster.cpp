#include "raster.h"

#include <algorithm>
#include <cmath>

namespace mediagen {

Raster::Raster(int width, int height, Rgba fill)
    : width_(width), height_(height),
      px_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

void Raster::Blend(int x, int y, Rgb c, float k) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  k = Clamp01(k);
  Rgba& p = at(x, y);
  p.r += (c.r - p.r) * k;
  p.g += (c.g - p.g) * k;
  p.b += (c.b - p.b) * k;
}

Rgba Raster::Sample(float x, float y) const {
  const float fx = x - 0.5f;
  const float fy = y - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx));
  const int y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0);
  const float ty = fy - static_cast<float>(y0);
  auto px = [&](int xi, int yi) -> const Rgba& {
    xi = std::clamp(xi, 0, width_ - 1);
    yi = std::clamp(yi, 0, height_ - 1);
    return at(xi, yi);
  };
  const Rgba& a = px(x0, y0);
  const Rgba& b = px(x0 + 1, y0);
  const Rgba& c = px(x0, y0 + 1);
  const Rgba& d = px(x0 + 1, y0 + 1);
  auto lerp = [](float p, float q, float t) { return p + (q - p) * t; };
  Rgba out;
  out.r = lerp(lerp(a.r, b.r, tx), lerp(c.r, d.r, tx), ty);
  out.g = lerp(lerp(a.g, b.g, tx), lerp(c.g, d.g, tx), ty);
  out.b = lerp(lerp(a.b, b.b, tx), lerp(c.b, d.b, tx), ty);
  out.a = lerp(lerp(a.a, b.a, tx), lerp(c.a, d.a, tx), ty);
  return out;
}

Raster Raster::Resized(int w, int h) const {
  Raster out(w, h);
  const double sx = static_cast<double>(width_) / w;
  const double sy = static_cast<double>(height_) / h;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double x0 = x * sx, x1 = (x + 1) * sx, y0 = y * sy, y1 = (y + 1) * sy;
      double r = 0, g = 0, b = 0, a = 0, wsum = 0;
      for (int yy = static_cast<int>(y0); yy < static_cast<int>(std::ceil(y1)) && yy < height_; ++yy) {
        const double wy = std::min<double>(yy + 1, y1) - std::max<double>(yy, y0);
        for (int xx = static_cast<int>(x0); xx < static_cast<int>(std::ceil(x1)) && xx < width_; ++xx) {
          const double wx = std::min<double>(xx + 1, x1) - std::max<double>(xx, x0);
          const double wgt = wx * wy;
          if (wgt <= 0) continue;
          const Rgba& p = at(xx, yy);
          r += p.r * wgt; g += p.g * wgt; b += p.b * wgt; a += p.a * wgt; wsum += wgt;
        }
      }
      if (wsum > 0) {
        out.at(x, y) = {static_cast<float>(r / wsum), static_cast<float>(g / wsum),
                        static_cast<float>(b / wsum), static_cast<float>(a / wsum)};
      }
    }
  }
  return out;
}

void Raster::BleedColourIntoTransparent(int passes) {
  std::vector<unsigned char> solid(px_.size());
  for (std::size_t i = 0; i < px_.size(); ++i) solid[i] = px_[i].a > 0.5f ? 1 : 0;
  for (int pass = 0; pass < passes; ++pass) {
    std::vector<unsigned char> next = solid;
    std::vector<Rgba> colours = px_;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
        if (solid[i]) continue;
        float r = 0, g = 0, b = 0;
        int n = 0;
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const int xx = (x + dx + width_) % width_;
            const int yy = (y + dy + height_) % height_;
            const std::size_t j = static_cast<std::size_t>(yy) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(xx);
            if (!solid[j]) continue;
            r += px_[j].r; g += px_[j].g; b += px_[j].b;
            ++n;
          }
        }
        if (n > 0) {
          colours[i].r = r / static_cast<float>(n);
          colours[i].g = g / static_cast<float>(n);
          colours[i].b = b / static_cast<float>(n);
          next[i] = 1;
        }
      }
    }
    px_ = std::move(colours);
    solid = std::move(next);
  }
}

unsigned char ToByte(float v) {
  const float s = std::round(Clamp01(v) * 255.0f);
  return static_cast<unsigned char>(s);
}

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

float SmoothStep(float e0, float e1, float x) {
  const float t = Clamp01((x - e0) / (e1 - e0));
  return t * t * (3 - 2 * t);
}

}  // namespace mediagen
