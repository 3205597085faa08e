// The sun's glow and the lens-flare sprites (drawn additively) and the moon (alpha-blended,
// transparent outside its disc). The sun's glow is added with the vertex alpha alone, so the
// additive sprites carry their shape in the colour as well: colour is premultiplied by alpha
// and fades to black where the alpha does.
#include <algorithm>
#include <cmath>
#include <functional>

#include "noise.h"
#include "painters.h"

namespace mediagen {
namespace {

Raster Radial(int size, const std::function<Rgba(float r, float angle, float x, float y)>& f) {
  Raster img(size, size, {0, 0, 0, 0});
  ParallelRows(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(size) * 2.0f - 1.0f;
      img.at(x, y) = f(std::sqrt(fx * fx + fy * fy), std::atan2(fy, fx), fx, fy);
    }
  });
  return img;
}

// Fades everything to exactly zero at the sprite's border, so no quad edge ever shows.
float EdgeFade(float r) { return 1.0f - SmoothStep(0.85f, 1.0f, r); }

}  // namespace

void PaintSunMoonAndFlare(MediaOutput& out) {
  // Sun glow: a hot core, a wide soft halo and faint rays.
  const Raster corona = Radial(256, [](float r, float angle, float, float) {
    const float rays = 0.5f + 0.5f * Noise2(std::cos(angle) * 6.0f, std::sin(angle) * 6.0f, 0x5a1u);
    const float rays2 = 0.5f + 0.5f * Noise2(std::cos(angle) * 14.0f, std::sin(angle) * 14.0f, 0x5a2u);
    const float core = std::exp(-r * r / 0.012f);
    const float halo = std::exp(-r * 3.2f);
    const float ray = std::exp(-r * 2.6f) * (0.5f * rays * rays2) * SmoothStep(0.0f, 0.15f, r);
    const float a = Clamp01((core + 0.7f * halo + 0.5f * ray) * EdgeFade(r));
    return Rgba{a, 0.97f * a, 0.9f * a, a};
  });
  out.Write("453/texture/corona.tga", EncodeTga(corona, 32));

  // Flare disc: an even, soft-edged disc with a slightly brighter rim.
  const Raster circle = Radial(128, [](float r, float, float, float) {
    const float disc = 1.0f - SmoothStep(0.72f, 0.8f, r);
    const float rim = std::exp(-(r - 0.74f) * (r - 0.74f) / 0.002f);
    const float a = Clamp01((0.35f * disc + 0.35f * rim) * EdgeFade(r));
    return Rgba{a, a, a, a};
  });
  out.Write("453/texture/coronacircle.tga", EncodeTga(circle, 32));

  // Flare ring: a thin bright ring with a faint fill and a touch of colour fringing.
  const Raster ring = Radial(128, [](float r, float, float, float) {
    const float band = std::exp(-(r - 0.7f) * (r - 0.7f) / 0.0025f);
    const float fill = 0.08f * (1.0f - SmoothStep(0.5f, 0.7f, r));
    const float a = Clamp01((0.8f * band + fill) * EdgeFade(r));
    const float warm = SmoothStep(0.62f, 0.78f, r);
    return Rgba{(0.8f + 0.2f * warm) * a, 0.9f * a, (1.0f - 0.25f * warm) * a, a};
  });
  out.Write("453/texture/coronaringa.tga", EncodeTga(ring, 32));

  // The moon: a full disc with darker seas, a few craters and limb darkening.
  const Raster moon = Radial(256, [](float r, float, float x, float y) {
    const float radius = 0.92f;
    const float a = Clamp01((radius - r) * 128.0f + 0.5f);
    if (a <= 0) return Rgba{0.85f, 0.87f, 0.9f, 0};
    const float nx = x / radius, ny = y / radius;
    const float nz = std::sqrt(std::max(0.0f, 1.0f - nx * nx - ny * ny));
    const float seas = SmoothStep(0.05f, 0.35f, Fbm3(nx * 1.6f, ny * 1.6f, nz * 1.6f, 4, 0.5f, 0x30011u));
    float shade = 0.92f - 0.28f * seas;
    const CellSample c = PeriodicCells2(nx * 4.0f + 50.0f, ny * 4.0f + 50.0f, 4096, 0x30012u);
    if (Unit(c.id) > 0.55f) {
      const float craterR = 0.1f + 0.22f * Unit(Hash(c.id));
      if (c.nearest < craterR) shade -= 0.05f * (1.0f - c.nearest / craterR);
      shade += 0.035f * std::exp(-(c.nearest - craterR) * (c.nearest - craterR) / 0.0008f);
    }
    shade *= 0.55f + 0.45f * std::pow(nz, 0.4f);
    shade += 0.04f * Fbm3(nx * 12.0f, ny * 12.0f, nz * 12.0f, 3, 0.5f, 0x30013u);
    return Rgba{shade * 0.97f, shade * 0.98f, shade * 1.02f, a};
  });
  out.Write("453/texture/moon.tga", EncodeTga(moon, 32));
}

}  // namespace mediagen
