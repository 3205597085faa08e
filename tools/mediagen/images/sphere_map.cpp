// spheremap2.bmp: the reflection on the numerals, hands and rod. A sphere map: each pixel of
// the disc is the colour a mirror ball reflects at that point, here a soft garden studio -
// bright sky above with two soft light panels, a warm horizon and green ground below.
#include <algorithm>
#include <cmath>

#include "painters.h"
#include "sky_model.h"

namespace mediagen {

void PaintSphereMap(MediaOutput& out) {
  constexpr int kSize = 256;
  Raster img(kSize, kSize);
  auto environment = [](Vec3 d) {
    const float up = d.y;
    Rgb c;
    if (up >= 0) {
      c = Mix(Hex(0xf2eee2), Hex(0x8fb6e0), SmoothStep(0.0f, 0.8f, up));
    } else {
      c = Mix(Hex(0xb8b090), Hex(0x46603a), SmoothStep(0.0f, 0.5f, -up));
    }
    // Two soft light panels, one high in front, one to the side.
    const Vec3 l1 = Normalised({0.2f, 0.7f, 0.7f}), l2 = Normalised({-0.8f, 0.35f, 0.2f});
    c = c + Hex(0xffffff) * (0.55f * std::exp((Dot(d, l1) - 1.0f) / 0.04f));
    c = c + Hex(0xfff0d8) * (0.35f * std::exp((Dot(d, l2) - 1.0f) / 0.06f));
    return Rgb{Clamp01(c.r), Clamp01(c.g), Clamp01(c.b)};
  };
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      float nx = (static_cast<float>(x) + 0.5f) / kSize * 2.0f - 1.0f;
      float ny = 1.0f - (static_cast<float>(y) + 0.5f) / kSize * 2.0f;
      float r2 = nx * nx + ny * ny;
      if (r2 > 1.0f) {  // outside the disc: continue the rim colour
        const float l = std::sqrt(r2);
        nx /= l;
        ny /= l;
        r2 = 1.0f;
      }
      const float nz = std::sqrt(std::max(0.0f, 1.0f - r2));
      // Reflection of the view direction (0, 0, -1) about the normal (nx, ny, nz).
      const Vec3 reflected{2.0f * nz * nx, 2.0f * nz * ny, 2.0f * nz * nz - 1.0f};
      const Rgb c = environment(reflected);
      img.at(x, y) = {c.r, c.g, c.b, 1};
    }
  }
  out.Write("453/texture/spheremap2.bmp", EncodeBmp24(img));
}

}  // namespace mediagen
