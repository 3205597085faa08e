// Textures the models' materials name: the clock's numerals, hands, rod and dial, the
// house, and the eight butterfly wing patterns (with alpha, transparent outside the wings).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "brush.h"
#include "noise.h"
#include "painters.h"

namespace mediagen {
namespace {

Raster Paint(int w, int h, const std::function<Rgb(float u, float v, int x, int y)>& f) {
  Raster r(w, h);
  ParallelRows(h, [&](int y) {
    for (int x = 0; x < w; ++x) {
      const Rgb c = f((static_cast<float>(x) + 0.5f) / static_cast<float>(w), (static_cast<float>(y) + 0.5f) / static_cast<float>(h), x, y);
      r.at(x, y) = {c.r, c.g, c.b, 1};
    }
  });
  return r;
}

// Periodic fBm over the unit square with `cells` cells across.
float TileNoise(float u, float v, int cells, int octaves, std::uint32_t seed) {
  return PeriodicFbm2(u * static_cast<float>(cells), v * static_cast<float>(cells), cells, octaves, 0.55f, seed);
}

Raster NumeralGilt() {
  return Paint(256, 256, [](float u, float v, int, int) {
    const float mottle = TileNoise(u, v, 6, 5, 0x9111u);
    const float fine = TileNoise(u, v, 48, 2, 0x9112u);
    Rgb c = Mix(Hex(0x8a6428), Hex(0xd0a452), 0.5f + 0.6f * mottle);
    c = c * (0.93f + 0.1f * fine);
    // A few darker patina patches in the hollows.
    const float patina = SmoothStep(0.25f, 0.55f, TileNoise(u, v, 4, 4, 0x9113u));
    return Mix(c, Hex(0x5e5a34), patina * 0.35f);
  });
}

Raster HandSteel() {
  return Paint(128, 128, [](float u, float v, int, int) {
    const float streak = Fbm2(u * 60.0f, v * 3.0f, 3, 0.5f, 0x9121u);
    const float tone = Fbm2(u * 3.0f, v * 3.0f, 3, 0.5f, 0x9122u);
    const Rgb c = Mix(Hex(0x1c2640), Hex(0x3c4c74), 0.5f + 0.4f * tone + 0.35f * streak);
    // A lighter sheen along the middle of the hand.
    return c + Hex(0x303848) * std::exp(-(u - 0.5f) * (u - 0.5f) / 0.02f) * 0.5f;
  });
}

Raster RodBrass() {
  return Paint(128, 128, [](float u, float v, int, int) {
    const float streak = Fbm2(u * 50.0f, v * 2.0f, 3, 0.5f, 0x9131u);
    // Highlight bands as a polished cylinder shows them, repeating round u.
    const float band = 0.5f + 0.5f * std::cos(u * 6.2831853f * 2.0f);
    const Rgb c = Mix(Hex(0x8a6420), Hex(0xe8c470), 0.35f + 0.45f * band + 0.2f * streak);
    return c * (0.95f + 0.05f * Fbm2(u * 8, v * 8, 2, 0.5f, 0x9132u));
  });
}

Raster DialStone() {
  return Paint(256, 256, [](float u, float v, int, int) {
    const float grain = TileNoise(u, v, 64, 2, 0x9141u);
    const float tone = TileNoise(u, v, 5, 5, 0x9142u);
    Rgb c = Mix(Hex(0x8e8778), Hex(0xc2baa6), 0.5f + 0.5f * tone);
    c = c * (0.9f + 0.12f * grain);
    // Dark and light flecks of the granite.
    const float fleck = TileNoise(u, v, 96, 1, 0x9143u);
    if (fleck > 0.45f) c = c * 0.6f;
    if (fleck < -0.5f) c = Mix(c, Hex(0xf0ece0), 0.6f);
    return c;
  });
}

Raster DialMedallion() {
  return Paint(256, 256, [](float u, float v, int, int) {
    const float x = u * 2 - 1, y = v * 2 - 1;
    const float r = std::sqrt(x * x + y * y), a = std::atan2(y, x);
    const Rgb dark = Hex(0x4a3618), mid = Hex(0x9a7236), light = Hex(0xe2bc6a);
    const float mottle = Fbm2(u * 8, v * 8, 4, 0.5f, 0x9151u);
    if (r > 0.98f) return dark * (0.9f + 0.1f * mottle);
    Rgb c = Mix(mid, dark, SmoothStep(0.6f, 0.98f, r) * 0.5f);
    // Rim with a raised bead.
    c = Mix(c, light, std::exp(-(r - 0.92f) * (r - 0.92f) / 0.0006f) * 0.8f);
    // Sun rays: sixteen pointed rays, alternating long and short.
    const float sector = std::fmod(a / 6.2831853f * 16.0f + 16.0f, 1.0f);
    const bool longRay = static_cast<int>(std::floor(a / 6.2831853f * 16.0f + 16.0f)) % 2 == 0;
    const float reach = longRay ? 0.82f : 0.66f;
    const float width = std::max(0.0f, 1.0f - r / reach) * 0.5f;
    if (r > 0.3f && std::fabs(sector - 0.5f) < width) c = Mix(c, light, 0.85f);
    // The sun's face: a raised disc with eyes and a gentle smile.
    if (r < 0.3f) {
      c = Mix(light, mid, SmoothStep(0.0f, 0.3f, r) * 0.6f);
      auto dot = [&](float cx, float cy, float rad) { return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy)) < rad; };
      if (dot(-0.1f, -0.07f, 0.035f) || dot(0.1f, -0.07f, 0.035f)) c = dark;
      const float smile = std::sqrt(x * x + (y + 0.02f) * (y + 0.02f));
      if (y > 0.05f && std::fabs(smile - 0.15f) < 0.018f) c = dark;
    }
    c = Mix(c, Mix(mid, Hex(0x5c6a48), 0.6f), 0.12f * SmoothStep(0.2f, 0.6f, mottle));  // verdigris
    return c * (0.92f + 0.1f * mottle);
  });
}

Raster HouseWall() {
  Raster r = Paint(256, 256, [](float u, float v, int, int) {
    const float rough = TileNoise(u, v, 32, 3, 0x9161u);
    const float stain = TileNoise(u, v, 4, 4, 0x9162u);
    Rgb c = Mix(Hex(0xe6e0d0), Hex(0xf8f4ea), 0.5f + 0.5f * rough);
    return Mix(c, Hex(0xc8bca4), SmoothStep(0.1f, 0.6f, stain) * 0.4f);
  });
  // A few field stones where the plaster has fallen away.
  Random rng(0x9163u);
  for (int i = 0; i < 9; ++i) {
    const float x = rng.Range(0, 256), y = rng.Range(0, 256), rad = rng.Range(5, 11);
    Disc(r, x + 1.5f, y + 1.5f, rad + 1, Hex(0x8a8070), 0.8f, true);
    Disc(r, x, y, rad, Mix(Hex(0x9a8e7a), Hex(0xb8ac94), rng.Uniform()), 1.0f, true);
  }
  return r;
}

Raster HouseRoof() {
  return Paint(256, 256, [](float u, float v, int, int) {
    const int rows = 8, cols = 8;
    const float rv = v * rows, ru = u * cols;
    const int row = static_cast<int>(std::floor(rv));
    const float shift = (row % 2) * 0.5f;
    const float cu = ru + shift;
    const float fu = cu - std::floor(cu), fv = rv - static_cast<float>(row);
    const int col = static_cast<int>(std::floor(cu)) % cols;
    const std::uint32_t h = Hash(col, row, 0x9171u);
    // Each tile is rounded across u and shaded darker under the tile above.
    const float round = 0.75f + 0.25f * std::sin(fu * 3.14159f);
    const float overlap = 0.6f + 0.4f * SmoothStep(0.0f, 0.25f, fv);
    const float gap = SmoothStep(0.0f, 0.04f, fu) * SmoothStep(1.0f, 0.96f, fu);
    Rgb c = Mix(Hex(0xa0402a), Hex(0xc8643c), Unit(h));
    c = c * (round * overlap * (0.35f + 0.65f * gap));
    return c * (0.92f + 0.1f * TileNoise(u, v, 32, 2, 0x9172u));
  });
}

Raster HouseDoor() {
  return Paint(128, 256, [](float u, float v, int x, int y) {
    const float grain = Fbm2(u * 40.0f, v * 3.0f, 3, 0.5f, 0x9181u);
    Rgb c = Mix(Hex(0x2e5a3a), Hex(0x4a7c52), 0.5f + 0.5f * grain);
    // Frame, two raised panels, and a brass handle.
    const bool frame = u < 0.07f || u > 0.93f || v < 0.04f || v > 0.97f;
    auto inPanel = [&](float v0, float v1) { return u > 0.18f && u < 0.82f && v > v0 && v < v1; };
    if (frame) c = c * 0.65f;
    if (inPanel(0.1f, 0.45f) || inPanel(0.52f, 0.9f)) c = c * 1.12f;
    if ((std::fabs(u - 0.18f) < 0.015f || std::fabs(u - 0.82f) < 0.015f) && (inPanel(0.08f, 0.47f) || inPanel(0.5f, 0.92f)))
      c = c * 0.7f;
    const float hx = (static_cast<float>(x) - 100.0f), hy = (static_cast<float>(y) - 135.0f);
    if (hx * hx + hy * hy < 36.0f) c = Hex(0xd8b050);
    return c;
  });
}

Raster HouseWindow() {
  return Paint(128, 128, [](float u, float v, int, int) {
    const bool frame = u < 0.1f || u > 0.9f || v < 0.1f || v > 0.9f || std::fabs(u - 0.5f) < 0.04f ||
                       std::fabs(v - 0.5f) < 0.04f;
    if (frame) return Mix(Hex(0xe8e6e0), Hex(0xffffff), 0.5f + 0.5f * Fbm2(u * 20, v * 20, 2, 0.5f, 0x9191u));
    // Glass: dark blue-grey with a soft reflection of the sky across the upper corner.
    Rgb c = Mix(Hex(0x2c3848), Hex(0x4c6078), SmoothStep(0.9f, 0.1f, v));
    const float sheen = std::exp(-((u - v) + 0.2f) * ((u - v) + 0.2f) / 0.01f);
    return c + Hex(0x5a6a80) * (0.5f * sheen);
  });
}

struct WingLook {
  Rgb base, edge, vein;
  Rgb spot;
  int spots;     // number of spots per wing
  float spotSize;
  bool eyes;     // peacock eyespots
  bool stripes;  // swallowtail bands
};

// A butterfly seen from above, body on u = 0.5, head at the top (v = 0).
Raster Butterfly(const WingLook& k, std::uint32_t seed) {
  constexpr int kSize = 128;
  Raster r(kSize, kSize, {0, 0, 0, 0});
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1;     // -1 .. 1, body at 0
      const float fy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;     // -1 top .. 1 bottom
      const float ax = std::fabs(fx);
      // Fore wing: a rounded triangle up and out; hind wing: a smaller lobe down and out.
      const float fore = std::pow((ax - 0.45f) / 0.52f, 2.0f) + std::pow((fy + 0.3f) / 0.6f, 2.0f);
      const float hind = std::pow((ax - 0.35f) / 0.38f, 2.0f) + std::pow((fy - 0.42f) / 0.45f, 2.0f);
      const float inside = std::min(fore, hind);
      const float wing = Clamp01((1.0f - inside) * 20.0f) * (ax > 0.04f ? 1.0f : 0.0f);
      if (wing <= 0) continue;
      Rgb c = Mix(k.base, k.edge, SmoothStep(0.55f, 0.98f, inside));
      // Veins radiating from the body.
      const float angle = std::atan2(fy + 0.05f, ax);
      const float vein = std::fabs(std::sin(angle * 9.0f));
      c = Mix(c, k.vein, (1.0f - SmoothStep(0.0f, 0.12f, vein)) * 0.8f * SmoothStep(0.1f, 0.3f, ax));
      if (k.stripes) {
        const float band = std::fabs(std::sin((ax * 1.2f - fy * 0.6f) * 9.0f));
        c = Mix(c, k.vein, (1.0f - SmoothStep(0.1f, 0.3f, band)) * 0.9f);
      }
      r.at(x, y) = {c.r, c.g, c.b, wing};
    }
  }
  // Spots near the wing edges, mirrored on both sides.
  Random rng(seed);
  for (int i = 0; i < k.spots; ++i) {
    const float sx = rng.Range(0.55f, 0.85f), sy = rng.Range(-0.7f, 0.6f);
    for (int side = -1; side <= 1; side += 2) {
      const float px = (side * sx + 1) * 0.5f * kSize, py = (sy + 1) * 0.5f * kSize;
      const Rgba& under = r.at(std::clamp(static_cast<int>(px), 0, kSize - 1), std::clamp(static_cast<int>(py), 0, kSize - 1));
      if (under.a < 0.99f) continue;
      if (k.eyes) {
        Disc(r, px, py, k.spotSize * 1.6f, k.edge, 1, false);
        Disc(r, px, py, k.spotSize, k.spot, 1, false);
        Disc(r, px, py, k.spotSize * 0.45f, Hex(0x101018), 1, false);
      } else {
        Disc(r, px, py, k.spotSize, k.spot, 1, false);
      }
    }
  }
  // Body: a dark, slightly furry abdomen and thorax, head and two antennae.
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / kSize * 2 - 1, fy = (static_cast<float>(y) + 0.5f) / kSize * 2 - 1;
      const float body = std::pow(fx / 0.06f, 2.0f) + std::pow((fy - 0.05f) / 0.62f, 2.0f);
      const float head = std::pow(fx / 0.07f, 2.0f) + std::pow((fy + 0.62f) / 0.07f, 2.0f);
      const float k2 = Clamp01((1.0f - std::min(body, head)) * 6.0f);
      if (k2 <= 0) continue;
      Rgba& p = r.at(x, y);
      const Rgb c = Mix(Hex(0x2a2218), Hex(0x4a3a28), Clamp01(0.5f - fx * 5));
      p.r += (c.r - p.r) * k2;
      p.g += (c.g - p.g) * k2;
      p.b += (c.b - p.b) * k2;
      p.a = std::max(p.a, k2);
    }
  }
  for (int side = -1; side <= 1; side += 2) {
    OpaqueCurve(r, 64.0f + side * 2.0f, 22.0f, 64.0f + side * 8.0f, 10.0f, 64.0f + side * 16.0f, 4.0f, 1.6f, 1.2f, Hex(0x2a2218));
    OpaqueDisc(r, 64.0f + side * 16.0f, 4.0f, 1.8f, Hex(0x2a2218));
  }
  r.BleedColourIntoTransparent(4);
  return r;
}

}  // namespace

void PaintModelTextures(MediaOutput& out) {
  const std::string dir = "453/texture/";
  out.Write(dir + "numeral_gilt.jpg", EncodeJpeg(NumeralGilt(), 90));
  out.Write(dir + "hand_steel.jpg", EncodeJpeg(HandSteel(), 90));
  out.Write(dir + "rod_brass.jpg", EncodeJpeg(RodBrass(), 90));
  out.Write(dir + "dial_stone.jpg", EncodeJpeg(DialStone(), 90));
  out.Write(dir + "dial_medallion.jpg", EncodeJpeg(DialMedallion(), 90));
  out.Write(dir + "house_wall.jpg", EncodeJpeg(HouseWall(), 90));
  out.Write(dir + "house_roof.jpg", EncodeJpeg(HouseRoof(), 90));
  out.Write(dir + "house_door.jpg", EncodeJpeg(HouseDoor(), 90));
  out.Write(dir + "house_window.jpg", EncodeJpeg(HouseWindow(), 90));
  const WingLook wings[8] = {
      {Hex(0xf08a1c), Hex(0x1a1410), Hex(0x1a1410), Hex(0xffffff), 6, 2.2f, false, false},  // monarch
      {Hex(0x2a7cff), Hex(0x0c1a4a), Hex(0x0c1a4a), Hex(0x9ad0ff), 3, 2.0f, false, false},  // blue morpho
      {Hex(0xf4ec6a), Hex(0xd8d050), Hex(0xc4bc40), Hex(0xe08030), 2, 2.5f, false, false},  // brimstone
      {Hex(0xf8f8f4), Hex(0x5a5a5e), Hex(0xb0b0b0), Hex(0x303034), 2, 3.0f, false, false},  // white, grey tips
      {Hex(0xc42a20), Hex(0x3a1a14), Hex(0x5a1a14), Hex(0x5a7cff), 2, 5.0f, true, false},   // peacock
      {Hex(0xbfe8a8), Hex(0x7aa868), Hex(0x8ab878), Hex(0xffffff), 3, 2.0f, false, false},  // pale green
      {Hex(0x8a4ad0), Hex(0x3a1a5a), Hex(0x3a1a5a), Hex(0xffffff), 8, 2.2f, false, false},  // violet, white spots
      {Hex(0xf6e89a), Hex(0x1c1810), Hex(0x1c1810), Hex(0x5a8cff), 3, 2.4f, false, true},   // swallowtail
  };
  for (int i = 0; i < 8; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "butterfly%d.tga", i + 1);
    out.Write(dir + name, EncodeTga(Butterfly(wings[i], 0xb077u + static_cast<std::uint32_t>(i)), 32));
  }
}

}  // namespace mediagen
