// The six ground layers of the terrain (and the black base layer). Each tiles seamlessly:
// every noise is periodic over the picture and every stroke wraps around its edges.
#include <cmath>
#include <functional>
#include <vector>

#include "brush.h"
#include "noise.h"
#include "painters.h"

namespace mediagen {
namespace {

constexpr int kSize = 512;

// Periodic fBm over the tile: `cells` lattice cells across the picture.
float TileFbm(int x, int y, int cells, int octaves, std::uint32_t seed) {
  const float fx = (static_cast<float>(x) + 0.5f) * static_cast<float>(cells) / kSize;
  const float fy = (static_cast<float>(y) + 0.5f) * static_cast<float>(cells) / kSize;
  return PeriodicFbm2(fx, fy, cells, octaves, 0.55f, seed);
}

Raster Fill(const std::function<Rgb(int, int)>& colour) {
  Raster r(kSize, kSize);
  ParallelRows(kSize, [&](int y) {
    for (int x = 0; x < kSize; ++x) {
      const Rgb c = colour(x, y);
      r.at(x, y) = {c.r, c.g, c.b, 1};
    }
  });
  return r;
}

// Short grass blades seen from above, scattered with wrapping.
void Blades(Raster& r, int count, Rgb dark, Rgb light, float length, std::uint32_t seed) {
  Random rng(seed);
  for (int i = 0; i < count; ++i) {
    const float x = rng.Range(0, kSize), y = rng.Range(0, kSize);
    const float angle = rng.Range(0, 6.2831853f);
    const float len = length * rng.Range(0.5f, 1.2f);
    const Rgb c = Mix(dark, light, rng.Uniform());
    Stroke(r, x, y, x + std::cos(angle) * len, y + std::sin(angle) * len, rng.Range(1.0f, 2.0f), c, 0.55f, true);
  }
}

void Stones(Raster& r, int count, float minR, float maxR, Rgb base, std::uint32_t seed) {
  Random rng(seed);
  for (int i = 0; i < count; ++i) {
    const float x = rng.Range(0, kSize), y = rng.Range(0, kSize), rad = rng.Range(minR, maxR);
    const Rgb c = base * rng.Range(0.8f, 1.15f);
    Disc(r, x + rad * 0.25f, y + rad * 0.3f, rad, c * 0.45f, 0.5f, true);  // shadow
    Disc(r, x, y, rad, c, 1.0f, true);
    Disc(r, x - rad * 0.3f, y - rad * 0.3f, rad * 0.45f, c * 1.18f, 0.6f, true);  // light from the top left
  }
}

void Flowers(Raster& r, int count, const std::vector<Rgb>& colours, float size, std::uint32_t seed) {
  Random rng(seed);
  for (int i = 0; i < count; ++i) {
    const float x = rng.Range(0, kSize), y = rng.Range(0, kSize);
    const Rgb c = colours[static_cast<std::size_t>(rng.Below(static_cast<int>(colours.size())))];
    Disc(r, x, y, size * rng.Range(0.7f, 1.2f), c, 0.9f, true);
  }
}

Raster Earth() {
  Raster r = Fill([](int x, int y) {
    const float n = TileFbm(x, y, 8, 6, 11);
    const float m = TileFbm(x, y, 32, 3, 12);
    return Mix(Hex(0x6e5038), Hex(0x9a7652), 0.5f + 0.6f * n) * (0.92f + 0.12f * m);
  });
  Stones(r, 260, 1.5f, 5.0f, Hex(0x9a948a), 13);
  Blades(r, 500, Hex(0x4c5a2c), Hex(0x7a8240), 7, 14);
  return r;
}

Raster Lawn() {
  Raster r = Fill([](int x, int y) {
    const float n = TileFbm(x, y, 6, 5, 21);
    const float m = TileFbm(x, y, 48, 2, 22);
    return Mix(Hex(0x3f6a26), Hex(0x6a9638), 0.5f + 0.6f * n) * (0.9f + 0.14f * m);
  });
  Blades(r, 9000, Hex(0x2f5a1e), Hex(0x8cb44c), 6, 23);
  return r;
}

Raster Meadow() {
  Raster r = Fill([](int x, int y) {
    const float n = TileFbm(x, y, 6, 5, 31);
    const float m = TileFbm(x, y, 40, 2, 32);
    return Mix(Hex(0x6c7e34), Hex(0xa4aa52), 0.5f + 0.6f * n) * (0.9f + 0.12f * m);
  });
  Blades(r, 8000, Hex(0x56702a), Hex(0xc4c064), 7, 33);
  Flowers(r, 420, {Hex(0xfafaf0), Hex(0xf6dc40), Hex(0xc890e0), Hex(0xf0a0b0)}, 1.8f, 34);
  return r;
}

Raster RoughHillGrass() {
  Raster r = Fill([](int x, int y) {
    const float n = TileFbm(x, y, 5, 6, 41);
    const float m = TileFbm(x, y, 24, 3, 42);
    return Mix(Hex(0x2c4420), Hex(0x56703a), 0.5f + 0.6f * n) * (0.88f + 0.16f * m);
  });
  Blades(r, 7000, Hex(0x22381a), Hex(0x7a8a48), 10, 43);
  return r;
}

Raster MossyRock() {
  return Fill([](int x, int y) {
    const float fx = (static_cast<float>(x) + 0.5f) * 6.0f / kSize, fy = (static_cast<float>(y) + 0.5f) * 6.0f / kSize;
    const CellSample c = PeriodicCells2(fx + 0.3f * TileFbm(x, y, 8, 3, 51), fy + 0.3f * TileFbm(x, y, 8, 3, 52), 6, 53);
    const float crack = 1.0f - SmoothStep(0.02f, 0.12f, c.second - c.nearest);
    const float grain = TileFbm(x, y, 64, 2, 54);
    const float tone = TileFbm(x, y, 12, 4, 55);
    Rgb rock = Mix(Hex(0x77746e), Hex(0xa8a49a), 0.5f + 0.5f * tone + 0.25f * (Unit(c.id) - 0.5f));
    rock = rock * (0.9f + 0.1f * grain) * (1.05f - 0.25f * c.nearest);
    const float moss = SmoothStep(0.1f, 0.6f, crack + 0.5f * TileFbm(x, y, 10, 4, 56));
    return Mix(rock, Mix(Hex(0x3e5a24), Hex(0x6a8432), 0.5f + grain), moss);
  });
}

Raster RakedSand() {
  Raster r = Fill([](int x, int y) {
    const float n = TileFbm(x, y, 8, 5, 61);
    const float fine = TileFbm(x, y, 128, 1, 62);
    // Gentle raked ridges: a whole number of waves across the tile so it tiles.
    const float wobble = 0.8f * TileFbm(x, y, 4, 3, 63);
    const float rake = std::sin((static_cast<float>(y) / kSize * 32.0f + wobble) * 6.2831853f);
    return Mix(Hex(0xbfa67c), Hex(0xe2d2a8), 0.5f + 0.5f * n) * (0.94f + 0.05f * rake + 0.06f * fine);
  });
  Stones(r, 700, 0.8f, 2.2f, Hex(0xb0a592), 64);
  return r;
}

}  // namespace

void PaintGroundLayers(MediaOutput& out) {
  const std::string dir = "453/texture/Terra/";
  out.Write(dir + "hill_ground1.jpg", EncodeJpeg(Earth(), 90));
  const Raster lawn = Lawn();
  out.Write(dir + "grass1e_1.jpg", EncodeJpeg(lawn, 90));
  out.Write(dir + "grass_hill6.jpg", EncodeJpeg(Meadow(), 90));
  out.Write(dir + "grass_hill1.jpg", EncodeJpeg(RoughHillGrass(), 90));
  out.Write(dir + "grass_islend1b.jpg", EncodeJpeg(MossyRock(), 90));
  out.Write(dir + "detail_sand_gk06.jpg", EncodeJpeg(RakedSand(), 90));
  // Layer 0 of every terrain: the black base under blended triangles.
  out.Write(dir + "Black.bmp", EncodeBmp24(Raster(8, 8, {0, 0, 0, 1})));
  // The cube wears the lawn too, at model-texture size.
  out.Write("453/texture/grass1e_1.jpg", EncodeJpeg(lawn.Resized(256, 256), 90));
}

}  // namespace mediagen
