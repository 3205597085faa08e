#include "brush.h"

#include <algorithm>
#include <cmath>

namespace mediagen {
namespace {

float SegmentDistance(float px, float py, float x0, float y0, float x1, float y1, float* t) {
  const float dx = x1 - x0, dy = y1 - y0;
  const float len2 = dx * dx + dy * dy;
  float s = len2 > 0 ? ((px - x0) * dx + (py - y0) * dy) / len2 : 0;
  s = std::clamp(s, 0.0f, 1.0f);
  *t = s;
  const float qx = x0 + s * dx - px, qy = y0 + s * dy - py;
  return std::sqrt(qx * qx + qy * qy);
}

// Visits every pixel within `reach` of the segment's bounding box, wrapping if asked.
template <typename F>
void ForPixelsNear(Raster& r, float x0, float y0, float x1, float y1, float reach, bool wrap, F f) {
  const int minX = static_cast<int>(std::floor(std::min(x0, x1) - reach));
  const int maxX = static_cast<int>(std::ceil(std::max(x0, x1) + reach));
  const int minY = static_cast<int>(std::floor(std::min(y0, y1) - reach));
  const int maxY = static_cast<int>(std::ceil(std::max(y0, y1) + reach));
  for (int y = minY; y <= maxY; ++y) {
    for (int x = minX; x <= maxX; ++x) {
      int tx = x, ty = y;
      if (wrap) {
        tx = ((x % r.width()) + r.width()) % r.width();
        ty = ((y % r.height()) + r.height()) % r.height();
      } else if (x < 0 || y < 0 || x >= r.width() || y >= r.height()) {
        continue;
      }
      f(tx, ty, static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
    }
  }
}

}  // namespace

void Stroke(Raster& r, float x0, float y0, float x1, float y1, float width, Rgb colour, float opacity, bool wrap) {
  const float half = width * 0.5f;
  ForPixelsNear(r, x0, y0, x1, y1, half + 1.0f, wrap, [&](int tx, int ty, float px, float py) {
    float t;
    const float d = SegmentDistance(px, py, x0, y0, x1, y1, &t);
    const float k = Clamp01(half + 0.5f - d) * opacity;
    if (k > 0) r.Blend(tx, ty, colour, k);
  });
}

void CurveStroke(Raster& r, float x0, float y0, float cx, float cy, float x1, float y1, float w0, float w1, Rgb colour,
                 float opacity, bool wrap) {
  const int steps = 10;
  float px = x0, py = y0;
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const float a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
    const float nx = a * x0 + b * cx + c * x1, ny = a * y0 + b * cy + c * y1;
    const float w = w0 + (w1 - w0) * (t - 0.5f / steps);
    Stroke(r, px, py, nx, ny, w, colour, opacity, wrap);
    px = nx;
    py = ny;
  }
}

void Disc(Raster& r, float cx, float cy, float radius, Rgb colour, float opacity, bool wrap) {
  ForPixelsNear(r, cx, cy, cx, cy, radius + 1.0f, wrap, [&](int tx, int ty, float px, float py) {
    const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    const float k = Clamp01(radius + 0.5f - d) * opacity;
    if (k > 0) r.Blend(tx, ty, colour, k);
  });
}

void OpaqueDisc(Raster& r, float cx, float cy, float radius, Rgb colour) {
  ForPixelsNear(r, cx, cy, cx, cy, radius + 1.0f, false, [&](int tx, int ty, float px, float py) {
    const float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
    const float k = Clamp01(radius + 0.5f - d);
    if (k <= 0) return;
    Rgba& p = r.at(tx, ty);
    p.r += (colour.r - p.r) * k;
    p.g += (colour.g - p.g) * k;
    p.b += (colour.b - p.b) * k;
    p.a = std::max(p.a, k);
  });
}

void OpaqueCurve(Raster& r, float x0, float y0, float cx, float cy, float x1, float y1, float w0, float w1, Rgb colour) {
  const int steps = 14;
  float px = x0, py = y0;
  for (int i = 1; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    const float a = (1 - t) * (1 - t), b = 2 * (1 - t) * t, c = t * t;
    const float nx = a * x0 + b * cx + c * x1, ny = a * y0 + b * cy + c * y1;
    const float w = (w0 + (w1 - w0) * t) * 0.5f;
    ForPixelsNear(r, px, py, nx, ny, w + 1.0f, false, [&](int tx, int ty, float qx, float qy) {
      float s;
      const float d = SegmentDistance(qx, qy, px, py, nx, ny, &s);
      const float k = Clamp01(w + 0.5f - d);
      if (k <= 0) return;
      Rgba& p = r.at(tx, ty);
      p.r += (colour.r - p.r) * k;
      p.g += (colour.g - p.g) * k;
      p.b += (colour.b - p.b) * k;
      p.a = std::max(p.a, k);
    });
    px = nx;
    py = ny;
  }
}

}  // namespace mediagen
