#include "sky_model.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace mediagen {
namespace {

constexpr float kPi = 3.14159265358979f;

struct SkyLook {
  Rgb zenith, upper, horizon;       // sky gradient away from the sun
  Rgb horizonSunSide;               // horizon colour below the sun
  Rgb glow;                         // halo around the sun
  float glowStrength, glowWidth;    // halo peak and angular falloff (in 1 - cos units)
  float horizonGlow;                // how far the warm horizon spreads round (1 - cos units)
  Rgb cloudLit, cloudShade;
  float cloudCover;                 // 0 clear .. 1 overcast
  float cloudOpacity;
  float stars;                      // star brightness (0 = none)
  float milkyWay;
  Rgb hillFar, hillMid, hillNear;
  Rgb haze;                         // colour the distance fades into
};

SkyLook LookOf(SkyPhase phase) {
  SkyLook k{};
  switch (phase) {
    case SkyPhase::Dawn:
      k.zenith = Hex(0x36528f); k.upper = Hex(0x7d93c4); k.horizon = Hex(0xd4b8c8);
      k.horizonSunSide = Hex(0xffcf98); k.glow = Hex(0xfff0c8);
      k.glowStrength = 0.42f; k.glowWidth = 0.05f; k.horizonGlow = 0.9f;
      k.cloudLit = Hex(0xffd2ae); k.cloudShade = Hex(0x8a7d9e); k.cloudCover = 0.6f; k.cloudOpacity = 0.9f;
      k.stars = 0.08f; k.milkyWay = 0.0f;
      k.hillFar = Hex(0x9c98bc); k.hillMid = Hex(0x727a98); k.hillNear = Hex(0x4f5f6a);
      k.haze = Hex(0xc8b2c0);
      break;
    case SkyPhase::Day:
      k.zenith = Hex(0x2a64b8); k.upper = Hex(0x5893d8); k.horizon = Hex(0xbfd8ee);
      k.horizonSunSide = Hex(0xe6eef2); k.glow = Hex(0xffffff);
      k.glowStrength = 0.18f; k.glowWidth = 0.06f; k.horizonGlow = 0.6f;
      k.cloudLit = Hex(0xffffff); k.cloudShade = Hex(0xaebbd2); k.cloudCover = 0.62f; k.cloudOpacity = 0.95f;
      k.stars = 0.0f; k.milkyWay = 0.0f;
      k.hillFar = Hex(0x98b4cc); k.hillMid = Hex(0x7896a0); k.hillNear = Hex(0x5f7e5c);
      k.haze = Hex(0xb8d0e0);
      break;
    case SkyPhase::Dusk:
      k.zenith = Hex(0x222a58); k.upper = Hex(0x5a4f8c); k.horizon = Hex(0x9a6f94);
      k.horizonSunSide = Hex(0xff9250); k.glow = Hex(0xffd08a);
      k.glowStrength = 0.6f; k.glowWidth = 0.045f; k.horizonGlow = 1.0f;
      k.cloudLit = Hex(0xff9c72); k.cloudShade = Hex(0x4e3e6c); k.cloudCover = 0.64f; k.cloudOpacity = 0.9f;
      k.stars = 0.25f; k.milkyWay = 0.0f;
      k.hillFar = Hex(0x6c5884); k.hillMid = Hex(0x4a4068); k.hillNear = Hex(0x2e2c44);
      k.haze = Hex(0x9c6a88);
      break;
    case SkyPhase::Night:
      k.zenith = Hex(0x060a1e); k.upper = Hex(0x0d1638); k.horizon = Hex(0x1e2c58);
      k.horizonSunSide = Hex(0x33457a); k.glow = Hex(0x8ea6d8);
      k.glowStrength = 0.12f; k.glowWidth = 0.03f; k.horizonGlow = 0.8f;
      k.cloudLit = Hex(0x4a5a86); k.cloudShade = Hex(0x121a34); k.cloudCover = 0.5f; k.cloudOpacity = 0.65f;
      k.stars = 1.0f; k.milkyWay = 1.0f;
      k.hillFar = Hex(0x18224a); k.hillMid = Hex(0x111a3a); k.hillNear = Hex(0x0b1228);
      k.haze = Hex(0x1c2a52);
      break;
  }
  return k;
}

Vec3 FromAngles(float aDeg, float bDeg) {
  const float a = aDeg * kPi / 180.0f, b = bDeg * kPi / 180.0f;
  return {std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)};
}

// Elevation (radians) of a hill layer's ridge at azimuth (cx, cz) = (cos, sin).
float Ridge(float cx, float cz, float radius, float base, float amp, std::uint32_t seed, int octaves) {
  const float n = Fbm2(cx * radius + 31.7f, cz * radius - 12.9f, octaves, 0.5f, seed);
  return base + amp * n;
}

Rgb Stars(Vec3 d, float pixelAngle) {
  // Stars sit at fixed random points of a 3D grid of cells around the unit sphere.
  constexpr float kCells = 70.0f;
  const float px = d.x * kCells, py = d.y * kCells, pz = d.z * kCells;
  const int cx = static_cast<int>(std::floor(px)), cy = static_cast<int>(std::floor(py)),
            cz = static_cast<int>(std::floor(pz));
  Rgb sum{0, 0, 0};
  const float sigma = std::max(0.0021f, 0.7f * pixelAngle);
  for (int dz = -1; dz <= 1; ++dz) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const std::uint32_t h = Hash(cx + dx, cy + dy, cz + dz, 0x51a75u);
        if (Unit(h) > 0.24f) continue;
        const std::uint32_t h2 = Hash(h), h3 = Hash(h2), h4 = Hash(h3), h5 = Hash(h4);
        Vec3 s{(static_cast<float>(cx + dx) + Unit(h2)) / kCells, (static_cast<float>(cy + dy) + Unit(h3)) / kCells,
               (static_cast<float>(cz + dz) + Unit(h4)) / kCells};
        const float len = std::sqrt(Dot(s, s));
        // Only points near the sphere's surface become stars, so density is even.
        if (std::fabs(len - 1.0f) > 0.5f / kCells) continue;
        s = s * (1.0f / len);
        const Vec3 diff = s - d;
        const float dist2 = Dot(diff, diff);
        const float mag = Unit(h5);
        const float bright = 0.05f + 0.4f * mag * mag * mag + 1.3f * std::pow(mag, 16.0f);
        const float size = sigma * (0.8f + 0.9f * mag * mag * mag);
        const float k = bright * std::exp(-dist2 / (2.0f * size * size));
        if (k < 1e-4f) continue;
        const float tint = Unit(Hash(h5));
        const Rgb col = tint < 0.3f ? Hex(0xcad8ff) : (tint > 0.85f ? Hex(0xffe2c0) : Hex(0xf4f4ff));
        sum = sum + col * k;
      }
    }
  }
  return sum;
}

float MilkyWay(Vec3 d) {
  const Vec3 n = Normalised({0.35f, 0.42f, 0.84f});
  const float across = Dot(d, n);
  const float band = std::exp(-(across * across) / (2.0f * 0.16f * 0.16f));
  if (band < 0.01f) return 0;
  const float cloud = 0.5f + 0.5f * Fbm3(d.x * 5.0f, d.y * 5.0f, d.z * 5.0f, 5, 0.55f, 0x3a11u);
  const float lane = 1.0f - 0.6f * std::exp(-((across - 0.03f) * (across - 0.03f)) / (2.0f * 0.025f * 0.025f)) *
                                (0.6f + 0.4f * Fbm3(d.x * 9.0f, d.y * 9.0f, d.z * 9.0f, 3, 0.5f, 0x3a12u));
  return band * cloud * cloud * lane;
}

float CloudDensity(float x, float z) { return Fbm2(x, z, 6, 0.52f, 0xc10dU); }

}  // namespace

Vec3 PhaseLightDirection(SkyPhase phase) {
  switch (phase) {
    case SkyPhase::Dawn: return FromAngles(-26.0f, 4.0f);
    case SkyPhase::Day: return FromAngles(-80.0f, 30.0f);
    case SkyPhase::Dusk: return FromAngles(-164.0f, 3.5f);
    case SkyPhase::Night: return FromAngles(-125.0f, 27.0f);
  }
  return {0, 1, 0};
}

Rgb SkyColour(Vec3 dirIn, SkyPhase phase, float pixelAngle) {
  const SkyLook k = LookOf(phase);
  const Vec3 d = Normalised(dirIn);
  const Vec3 sun = PhaseLightDirection(phase);
  const float el = std::asin(std::clamp(d.y, -1.0f, 1.0f));
  const float horizLen = std::sqrt(d.x * d.x + d.z * d.z);
  const float cx = horizLen > 1e-6f ? d.x / horizLen : 1.0f;
  const float cz = horizLen > 1e-6f ? d.z / horizLen : 0.0f;

  // How much this azimuth faces the sun (1 straight below it, -1 opposite).
  const float sunHorizLen = std::sqrt(sun.x * sun.x + sun.z * sun.z);
  const float facing = (cx * sun.x + cz * sun.z) / std::max(sunHorizLen, 1e-6f);
  const float warm = std::exp((facing - 1.0f) / k.horizonGlow);

  // Sky gradient: the horizon band narrows upwards; the warm side follows the sun.
  const float up = std::max(el, 0.0f) / (kPi / 2);
  const Rgb horizon = Mix(k.horizon, k.horizonSunSide, warm);
  Rgb sky = Mix(horizon, k.upper, SmoothStep(0.0f, 0.35f, std::pow(up, 0.8f)));
  sky = Mix(sky, k.zenith, SmoothStep(0.25f, 1.0f, up));
  // Halo around the sun.
  const float cosSun = Dot(d, sun);
  const float halo = k.glowStrength * (std::exp((cosSun - 1.0f) / k.glowWidth) +
                                       0.35f * std::exp((cosSun - 1.0f) / (k.glowWidth * 6.0f)));
  sky = sky + k.glow * halo;

  // Night: stars and the Milky Way, thinning into the horizon haze.
  if (k.stars > 0 && el > -0.02f) {
    const float clear = SmoothStep(-0.01f, 0.18f, el);
    Rgb night = Stars(d, pixelAngle) * (k.stars * clear);
    if (k.milkyWay > 0) night = night + Hex(0x8c94c4) * (0.45f * k.milkyWay * MilkyWay(d) * clear);
    if (phase != SkyPhase::Night) night = night * SmoothStep(0.3f, 0.9f, up) * (1.0f - warm);
    sky = sky + night;
  }

  // Clouds on a flat layer overhead; perspective squeezes them towards the horizon.
  if (el > -0.05f) {
    const float scale = 1.0f / (std::max(d.y, 0.0f) + 0.12f);
    const float px = d.x * scale * 0.42f, pz = d.z * scale * 0.42f;
    const float dens = CloudDensity(px, pz);
    const float threshold = 0.35f - 0.6f * k.cloudCover;
    const float soft = 0.28f;
    float cover = SmoothStep(threshold, threshold + soft, dens);
    // Light from the sun's side: thinner towards the sun means a lit edge.
    const float toward = CloudDensity(px + sun.x * 0.08f, pz + sun.z * 0.08f);
    const float lit = std::clamp(0.55f + 2.2f * (dens - toward) + 0.25f * warm, 0.0f, 1.0f);
    Rgb cloud = Mix(k.cloudShade, k.cloudLit, lit);
    // Thin cloud near the sun glows.
    cloud = cloud + k.glow * (halo * 0.6f * (1.0f - cover));
    cover *= k.cloudOpacity * SmoothStep(-0.01f, 0.10f, el);
    // Far clouds fade into the haze.
    cloud = Mix(cloud, horizon, 1.0f - SmoothStep(0.0f, 0.25f, el));
    sky = Mix(sky, cloud, cover);
  }

  // Distant land: three ridges, the farthest palest. The nearest runs on down to the viewer's
  // feet as wooded hills: wherever the garden's own land ends, below the horizon or above it,
  // painted land of the same greens carries on under the mountains. (A hazy plain there showed
  // as a pale strip between the garden's edge and the hills.)
  const float aa = std::max(pixelAngle, 1e-4f);
  const float ridgeFar = Ridge(cx, cz, 2.0f, 0.075f, 0.16f, 0x4111u, 5);
  const float ridgeMid = Ridge(cx, cz, 3.5f, 0.035f, 0.09f, 0x4112u, 5);
  float ridgeNear = Ridge(cx, cz, 6.0f, 0.014f, 0.04f, 0x4113u, 4);
  // Tree lines along the nearest ridge.
  ridgeNear += 0.008f * std::max(0.0f, Noise2(cx * 130.0f, cz * 130.0f, 0x7433u) + 0.3f);
  Rgb land = sky;
  // Each ridge covers the sky from its crest down to its foot, where it melts into the one
  // in front of it.
  auto layer = [&](float ridge, float foot, Rgb colour, float haze) {
    const float cover = SmoothStep(-aa, aa, ridge - el) * SmoothStep(foot - 0.03f, foot, el);
    if (cover <= 0) return;
    // Paler at the crest (rim light and haze), denser lower down, warmer on the sun's side.
    const float depth = std::clamp((ridge - el) / 0.05f, 0.0f, 1.0f);
    Rgb c = Mix(colour, k.haze, haze * (1.0f - 0.5f * depth));
    c = c * (0.92f + 0.12f * warm);
    land = Mix(land, c, cover);
  };
  layer(ridgeFar, -0.004f, k.hillFar, 0.45f);
  layer(ridgeMid, -0.012f, k.hillMid, 0.3f);
  layer(ridgeNear, -kPi, k.hillNear, 0.12f);
  if (el < ridgeNear) {
    // Woods and clearings on the near hills.
    const float patches = Fbm3(d.x * 14.0f, d.y * 14.0f, d.z * 14.0f, 4, 0.55f, 0x7ee5u);
    const float below = SmoothStep(aa, -4.0f * aa, el - ridgeNear);
    land = land * (1.0f + 0.16f * patches * below);
  }
  return {Clamp01(land.r), Clamp01(land.g), Clamp01(land.b)};
}

}  // namespace mediagen
