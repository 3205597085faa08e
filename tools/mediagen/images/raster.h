// A floating-point RGBA picture that every painter draws into before it is encoded.
// Channels are display values in 0..1 (no gamma conversion: the pictures are painted
// the way they are seen). Row 0 is the top of the picture.
#pragma once

#include <cstddef>
#include <vector>

namespace mediagen {

struct Rgb {
  float r = 0, g = 0, b = 0;
};

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

inline Rgb operator+(Rgb x, Rgb y) { return {x.r + y.r, x.g + y.g, x.b + y.b}; }
inline Rgb operator-(Rgb x, Rgb y) { return {x.r - y.r, x.g - y.g, x.b - y.b}; }
inline Rgb operator*(Rgb x, float s) { return {x.r * s, x.g * s, x.b * s}; }
inline Rgb operator*(Rgb x, Rgb y) { return {x.r * y.r, x.g * y.g, x.b * y.b}; }
inline Rgb Mix(Rgb x, Rgb y, float t) { return x + (y - x) * t; }
// 0xRRGGBB to a colour.
inline Rgb Hex(unsigned v) {
  return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
          static_cast<float>(v & 255) / 255.0f};
}

class Raster {
 public:
  Raster() = default;
  Raster(int width, int height, Rgba fill = {0, 0, 0, 1});

  int width() const { return width_; }
  int height() const { return height_; }
  Rgba& at(int x, int y) { return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]; }
  const Rgba& at(int x, int y) const { return px_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)]; }

  // Alpha-composites colour c with coverage k (0..1) over pixel (x, y); ignores pixels outside.
  void Blend(int x, int y, Rgb c, float k);
  // Bilinear sample at pixel coordinates (centres at i + 0.5), clamped at the borders.
  Rgba Sample(float x, float y) const;
  // A copy scaled to w x h by averaging the covered source area (box filter).
  Raster Resized(int w, int h) const;
  // Sets the colour of nearly transparent pixels to that of their opaque neighbours, so that
  // texture filtering and mip maps never pull a dark fringe into the visible edges.
  void BleedColourIntoTransparent(int passes);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Rgba> px_;
};

// 8-bit quantisation used by every encoder: round to nearest, clamped.
unsigned char ToByte(float v);

float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);

}  // namespace mediagen
