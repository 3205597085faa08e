#include "garden_vignette.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "media_output.h"
#include "sky_model.h"

namespace mediagen {
namespace {

constexpr float kPi = 3.14159265f;

const Rgb kBedColours[6] = {Hex(0xe8302a), Hex(0xffd83a), Hex(0xffffff), Hex(0x6a6cff), Hex(0xff8a1a), Hex(0xd86ad0)};

// The flower clock seen from above, in its own units: radius 1 to the outside of the rim.
// Returns the colour and whether (x, z) lies on the clock at all. `angle` 0 is the 12.
bool FlowerClock(float x, float z, Rgb* out) {
  const float r = std::sqrt(x * x + z * z);
  if (r > 1.0f) return false;
  const float angle = std::atan2(x, -z);  // clockwise from the 12
  const float hour = std::fmod(angle / (2 * kPi) * 12.0f + 12.0f, 12.0f);
  Rgb c;
  if (r > 0.9f) {
    c = Mix(Hex(0xb8ae98), Hex(0xd8d0bc), 0.5f + 0.5f * Noise2(x * 40, z * 40, 0x77u));  // stone rim
  } else if (r > 0.66f) {
    // Twelve flower beds round the ring, each a colour, flowers as speckles.
    const int bed = static_cast<int>(hour) % 6;
    const float speck = Noise2(x * 60, z * 60, 0x78u);
    c = Mix(Hex(0x3c6a28), kBedColours[bed], SmoothStep(-0.25f, 0.15f, speck));
    if (std::fabs(hour - std::round(hour)) < 0.06f) c = Hex(0xf4efe0);  // hour marks
  } else {
    c = Mix(Hex(0x4a7a30), Hex(0x6a9a40), 0.5f + 0.5f * Noise2(x * 20, z * 20, 0x79u));
    // Hands at ten past ten, bronze, and the medallion.
    auto hand = [&](float hourPos, float length, float width) {
      const float a = hourPos / 12.0f * 2 * kPi;
      const float hx = std::sin(a), hz = -std::cos(a);
      const float along = x * hx + z * hz, across = std::fabs(x * hz - z * hx);
      return along > -0.08f && along < length && across < width * (1.0f - 0.6f * std::max(0.0f, along) / length);
    };
    if (hand(10.17f, 0.42f, 0.05f) || hand(2.0f, 0.6f, 0.035f)) c = Hex(0x7a5a2a);
    if (r < 0.08f) c = Hex(0xd0a452);
  }
  *out = c;
  return true;
}

}  // namespace

Raster GardenVignette(int width, int height, SkyPhase phase, float yawDegrees) {
  Raster img(width, height);
  const float camHeight = 1.6f;
  const float pitch = -10.0f * kPi / 180.0f, yaw = yawDegrees * kPi / 180.0f;
  const float fov = 62.0f * kPi / 180.0f;
  const float tanHalf = std::tan(fov / 2);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // Light on the garden follows the phase.
  Rgb light = Hex(0xffffff);
  if (phase == SkyPhase::Dawn) light = Hex(0xf0d8c8);
  if (phase == SkyPhase::Dusk) light = Hex(0xa89ab8);
  if (phase == SkyPhase::Night) light = Hex(0x4a5680);
  const Vec3 clockCentre{0, 0, -9.0f};
  const float clockRadius = 5.0f;
  const float pixelAngle = fov / static_cast<float>(height);
  ParallelRows(height, [&](int y) {
    for (int x = 0; x < width; ++x) {
      Rgb sum{0, 0, 0};
      for (int s = 0; s < 4; ++s) {  // 2 x 2 samples per pixel
        const float sx = (static_cast<float>(x) + 0.25f + 0.5f * static_cast<float>(s & 1)) / static_cast<float>(width) * 2 - 1;
        const float sy = 1 - (static_cast<float>(y) + 0.25f + 0.5f * static_cast<float>(s >> 1)) / static_cast<float>(height) * 2;
        // Camera looking towards -z, turned by yaw and tipped by pitch.
        Vec3 d{sx * tanHalf * aspect, sy * tanHalf, -1.0f};
        const float cy = std::cos(pitch), sp = std::sin(pitch);
        d = {d.x, d.y * cy - d.z * sp, d.y * sp + d.z * cy};
        const float cyaw = std::cos(yaw), syaw = std::sin(yaw);
        d = {d.x * cyaw + d.z * syaw, d.y, -d.x * syaw + d.z * cyaw};
        d = Normalised(d);
        Rgb c = SkyColour(d, phase, pixelAngle);
        if (d.y < -0.005f) {
          const float t = camHeight / -d.y;
          const float gx = d.x * t, gz = d.z * t;
          if (t < 80.0f) {
            Rgb ground;
            Rgb clock;
            if (FlowerClock((gx - clockCentre.x) / clockRadius, (gz - clockCentre.z) / clockRadius, &clock)) {
              ground = clock;
            } else {
              const float n = Fbm2(gx * 0.8f, gz * 0.8f, 4, 0.5f, 0x6a7u);
              ground = Mix(Hex(0x3e6a26), Hex(0x76a040), 0.5f + 0.5f * n);
              // Scattered meadow flowers: one small blossom in about half of the cells of a
              // fine grid on the ground, so they shrink with distance as they should.
              const int cx = static_cast<int>(std::floor(gx * 3.0f)), cz = static_cast<int>(std::floor(gz * 3.0f));
              const std::uint32_t h = Hash(cx, cz, 0x6a8u);
              if (Unit(h) < 0.5f) {
                const float fx = (static_cast<float>(cx) + Unit(Hash(h))) / 3.0f, fz = (static_cast<float>(cz) + Unit(Hash(h + 1))) / 3.0f;
                const float dist = std::sqrt((gx - fx) * (gx - fx) + (gz - fz) * (gz - fz));
                if (dist < 0.03f) ground = kBedColours[Hash(h + 2) % 6];
              }
            }
            ground = ground * light;
            // Into the distance the garden fades into the painted countryside.
            c = Mix(ground, c, SmoothStep(25.0f, 80.0f, t));
          }
        }
        sum = sum + c * 0.25f;
      }
      img.at(x, y) = {Clamp01(sum.r), Clamp01(sum.g), Clamp01(sum.b), 1};
    }
  });
  return img;
}

Raster Emblem(int size, bool transparentOutside) {
  Raster img(size, size, transparentOutside ? Rgba{0.05f, 0.08f, 0.2f, 0} : Rgba{0.05f, 0.08f, 0.2f, 1});
  const int ss = 4;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      Rgb sum{0, 0, 0};
      float cover = 0;
      for (int s = 0; s < ss * ss; ++s) {
        const float fx = (static_cast<float>(x) + (static_cast<float>(s % ss) + 0.5f) / ss) / static_cast<float>(size) * 2 - 1;
        const float fz = (static_cast<float>(y) + (static_cast<float>(s / ss) + 0.5f) / ss) / static_cast<float>(size) * 2 - 1;
        const float r = std::sqrt(fx * fx + fz * fz);
        Rgb c;
        bool inside = false;
        if (r <= 0.96f) {
          inside = true;
          // Night sky badge with the flower clock in its lower part and a crescent moon above.
          c = Mix(Hex(0x1a2a64), Hex(0x0a1230), SmoothStep(-0.9f, 0.3f, -fz));
          Rgb clock;
          if (FlowerClock(fx / 0.72f, (fz - 0.18f) / 0.72f, &clock)) c = clock;
          const float mx = fx - 0.5f, mz = fz + 0.55f;
          const float moon = std::sqrt(mx * mx + mz * mz), bite = std::sqrt((mx - 0.1f) * (mx - 0.1f) + (mz + 0.07f) * (mz + 0.07f));
          if (moon < 0.26f && bite > 0.22f) c = Hex(0xfff2c0);
          if (r > 0.9f) c = Hex(0xd8b060);  // gilt rim
        }
        if (inside) {
          sum = sum + c;
          cover += 1;
        } else if (!transparentOutside) {
          sum = sum + Rgb{0.05f, 0.08f, 0.2f};
        }
      }
      const float n = static_cast<float>(ss * ss);
      if (transparentOutside) {
        if (cover > 0) img.at(x, y) = {sum.r / cover, sum.g / cover, sum.b / cover, cover / n};
      } else {
        img.at(x, y) = {sum.r / n, sum.g / n, sum.b / n, 1};
      }
    }
  }
  return img;
}

}  // namespace mediagen
