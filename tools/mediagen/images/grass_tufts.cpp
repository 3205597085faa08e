// Grass tufts for the flower beds: Grass00.tga ... Grass05.tga, 32-bit with alpha. The
// bottom row of the picture stands on the ground (v = 1); the grass pass draws them at 70 %
// brightness and cuts alpha below 100/255 after halving it by 0.7, so blades and petals are
// painted bright, fully opaque and a few pixels wide, and everything else fully transparent.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "brush.h"
#include "noise.h"
#include "painters.h"

namespace mediagen {
namespace {

constexpr int kSize = 256;

struct TuftStyle {
  int blades;
  Rgb bladeDark, bladeLight;
  float minHeight, maxHeight;  // fraction of the picture height
  int flowers;
  std::vector<Rgb> petals;
  Rgb centre;
  float flowerSize;            // petal radius in pixels
  int petalCount;              // 0 = cup-shaped (tulip)
};

void Blade(Raster& r, Random& rng, const TuftStyle& s, float* tipX, float* tipY) {
  const float baseX = rng.Range(kSize * 0.12f, kSize * 0.88f);
  const float h = rng.Range(s.minHeight, s.maxHeight) * kSize;
  const float lean = rng.Range(-0.35f, 0.35f) * h;
  const float x1 = baseX + lean, y1 = kSize - h;
  const float cx = baseX + lean * 0.2f, cy = kSize - h * 0.55f;
  const Rgb c = Mix(s.bladeDark, s.bladeLight, rng.Uniform());
  OpaqueCurve(r, baseX, kSize + 2.0f, cx, cy, x1, y1, rng.Range(5.0f, 8.0f), 1.8f, c);
  *tipX = x1;
  *tipY = y1;
}

void Flower(Raster& r, Random& rng, const TuftStyle& s, float x, float y) {
  const Rgb petal = s.petals[static_cast<std::size_t>(rng.Below(static_cast<int>(s.petals.size())))];
  const float size = s.flowerSize * rng.Range(0.8f, 1.15f);
  if (s.petalCount == 0) {
    // A cup: two overlapping ovals and a notch of lighter colour.
    OpaqueDisc(r, x, y, size, petal * 0.8f);
    OpaqueDisc(r, x - size * 0.45f, y - size * 0.35f, size * 0.75f, petal);
    OpaqueDisc(r, x + size * 0.45f, y - size * 0.35f, size * 0.75f, petal);
    OpaqueDisc(r, x, y - size * 0.55f, size * 0.6f, Mix(petal, Hex(0xffffff), 0.25f));
    return;
  }
  const float turn = rng.Range(0, 6.2831853f);
  for (int p = 0; p < s.petalCount; ++p) {
    const float a = turn + 6.2831853f * static_cast<float>(p) / static_cast<float>(s.petalCount);
    const Rgb c = petal * rng.Range(0.9f, 1.05f);
    // Petals foreshortened vertically: the flower is seen from the side and a little above.
    OpaqueDisc(r, x + std::cos(a) * size * 0.75f, y + std::sin(a) * size * 0.45f, size * 0.5f, c);
  }
  OpaqueDisc(r, x, y, size * 0.38f, s.centre);
}

Raster Tuft(const TuftStyle& s, std::uint32_t seed) {
  Raster r(kSize, kSize, {0, 0, 0, 0});
  Random rng(seed);
  std::vector<std::pair<float, float>> tips;
  for (int i = 0; i < s.blades; ++i) {
    float tx, ty;
    Blade(r, rng, s, &tx, &ty);
    tips.emplace_back(tx, ty);
  }
  // Flowers on their own stems, drawn over the blades.
  for (int i = 0; i < s.flowers; ++i) {
    const float baseX = rng.Range(kSize * 0.18f, kSize * 0.82f);
    const float h = rng.Range(s.minHeight + 0.1f, s.maxHeight) * kSize;
    const float x1 = std::clamp(baseX + rng.Range(-0.2f, 0.2f) * h, s.flowerSize + 2, kSize - s.flowerSize - 2);
    const float y1 = std::max(kSize - h, s.flowerSize + 2);
    OpaqueCurve(r, baseX, kSize + 2.0f, baseX, kSize - h * 0.5f, x1, y1, 4.0f, 3.0f, s.bladeDark);
    Flower(r, rng, s, x1, y1);
  }
  // Shade the lower part a little: the heart of the tuft gets less light.
  for (int y = 0; y < kSize; ++y) {
    const float k = 1.0f - 0.3f * SmoothStep(0.55f, 1.0f, static_cast<float>(y) / kSize);
    for (int x = 0; x < kSize; ++x) {
      Rgba& p = r.at(x, y);
      p.r *= k;
      p.g *= k;
      p.b *= k;
    }
  }
  r.BleedColourIntoTransparent(6);
  return r;
}

}  // namespace

void PaintGrassTufts(MediaOutput& out) {
  const Rgb green1 = Hex(0x3f7a26), green2 = Hex(0x9ed05a);
  const TuftStyle styles[6] = {
      // 0: lawn grass
      {70, green1, green2, 0.45f, 0.95f, 0, {Hex(0xffffff)}, Hex(0xffffff), 0, 0},
      // 1: red tulips
      {26, Hex(0x3a7426), Hex(0x86c050), 0.35f, 0.7f, 7, {Hex(0xf02828), Hex(0xff4a3a), Hex(0xd81c3c)}, Hex(0xffd040), 15, 0},
      // 2: yellow daisies, a dense bed
      {34, Hex(0x3c7428), Hex(0x8cc454), 0.35f, 0.75f, 13, {Hex(0xffe030), Hex(0xfff060)}, Hex(0xe07a10), 15, 9},
      // 3: the date lettering: crowded heads of one clear golden yellow over few, dark leaves.
      // (White petals came out grey at the grass pass's 70 % and read as grey-white on the
      // earth; yellow keeps its hue at 70 % and stands out from the brown and the green.)
      {18, Hex(0x1e4a18), Hex(0x3e7a2a), 0.3f, 0.65f, 26, {Hex(0xffd820), Hex(0xffe040)}, Hex(0xffb000), 18, 8},
      // 4: blue and violet flowers
      {28, Hex(0x3a7028), Hex(0x84bc52), 0.35f, 0.75f, 10, {Hex(0x4a6cff), Hex(0x8a5aff), Hex(0x6a8cff)}, Hex(0xf0f0ff), 12, 6},
      // 5: orange marigolds
      {30, Hex(0x3a7028), Hex(0x84bc52), 0.3f, 0.7f, 10, {Hex(0xff8a10), Hex(0xffa020), Hex(0xf07008)}, Hex(0xb04a08), 14, 11},
  };
  for (int t = 0; t < 6; ++t) {
    char name[64];
    std::snprintf(name, sizeof name, "453/texture/Grass0%d.tga", t);
    out.Write(name, EncodeTga(Tuft(styles[t], 0x6a55u + static_cast<std::uint32_t>(t) * 977u), 32));
  }
}

}  // namespace mediagen
