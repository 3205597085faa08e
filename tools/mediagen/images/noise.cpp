#include "noise.h"

#include <cmath>

namespace mediagen {
namespace {

float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }
float Lerp(float a, float b, float t) { return a + (b - a) * t; }

int FloorInt(float v) { return static_cast<int>(std::floor(v)); }

float Grad2(std::uint32_t h, float x, float y) {
  // Eight evenly spread directions.
  static const float kDirs[8][2] = {{1, 0}, {0.7071f, 0.7071f}, {0, 1}, {-0.7071f, 0.7071f},
                                    {-1, 0}, {-0.7071f, -0.7071f}, {0, -1}, {0.7071f, -0.7071f}};
  const float* d = kDirs[h & 7];
  return d[0] * x + d[1] * y;
}

float Grad3(std::uint32_t h, float x, float y, float z) {
  switch (h % 12) {
    case 0: return x + y;
    case 1: return -x + y;
    case 2: return x - y;
    case 3: return -x - y;
    case 4: return x + z;
    case 5: return -x + z;
    case 6: return x - z;
    case 7: return -x - z;
    case 8: return y + z;
    case 9: return -y + z;
    case 10: return y - z;
    default: return -y - z;
  }
}

int Wrap(int v, int period) {
  const int m = v % period;
  return m < 0 ? m + period : m;
}

}  // namespace

std::uint32_t Hash(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed) {
  return Hash(static_cast<std::uint32_t>(x) * 0x8da6b343U ^ Hash(static_cast<std::uint32_t>(y) * 0xd8163841U ^ seed));
}

std::uint32_t Hash(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed) {
  return Hash(static_cast<std::uint32_t>(z) * 0xcb1ab31fU ^ Hash(x, y, seed));
}

float Unit(std::uint32_t h) { return static_cast<float>(h >> 8) * (1.0f / 16777216.0f); }

float Noise2(float x, float y, std::uint32_t seed) {
  const int x0 = FloorInt(x), y0 = FloorInt(y);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const float u = Fade(fx), v = Fade(fy);
  const float n00 = Grad2(Hash(x0, y0, seed), fx, fy);
  const float n10 = Grad2(Hash(x0 + 1, y0, seed), fx - 1, fy);
  const float n01 = Grad2(Hash(x0, y0 + 1, seed), fx, fy - 1);
  const float n11 = Grad2(Hash(x0 + 1, y0 + 1, seed), fx - 1, fy - 1);
  return 1.4f * Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

float PeriodicNoise2(float x, float y, int period, std::uint32_t seed) {
  const int x0 = FloorInt(x), y0 = FloorInt(y);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
  const float u = Fade(fx), v = Fade(fy);
  const int xa = Wrap(x0, period), xb = Wrap(x0 + 1, period);
  const int ya = Wrap(y0, period), yb = Wrap(y0 + 1, period);
  const float n00 = Grad2(Hash(xa, ya, seed), fx, fy);
  const float n10 = Grad2(Hash(xb, ya, seed), fx - 1, fy);
  const float n01 = Grad2(Hash(xa, yb, seed), fx, fy - 1);
  const float n11 = Grad2(Hash(xb, yb, seed), fx - 1, fy - 1);
  return 1.4f * Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v);
}

float Noise3(float x, float y, float z, std::uint32_t seed) {
  const int x0 = FloorInt(x), y0 = FloorInt(y), z0 = FloorInt(z);
  const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0), fz = z - static_cast<float>(z0);
  const float u = Fade(fx), v = Fade(fy), w = Fade(fz);
  auto g = [&](int dx, int dy, int dz) {
    return Grad3(Hash(x0 + dx, y0 + dy, z0 + dz, seed), fx - static_cast<float>(dx), fy - static_cast<float>(dy),
                 fz - static_cast<float>(dz));
  };
  const float x00 = Lerp(g(0, 0, 0), g(1, 0, 0), u);
  const float x10 = Lerp(g(0, 1, 0), g(1, 1, 0), u);
  const float x01 = Lerp(g(0, 0, 1), g(1, 0, 1), u);
  const float x11 = Lerp(g(0, 1, 1), g(1, 1, 1), u);
  return 0.95f * Lerp(Lerp(x00, x10, v), Lerp(x01, x11, v), w);
}

float Fbm3(float x, float y, float z, int octaves, float gain, std::uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise3(x, y, z, seed + static_cast<std::uint32_t>(i) * 1013u);
    norm += amp;
    amp *= gain;
    // Rotate a little between octaves so lattice artefacts do not line up.
    const float nx = 1.6f * x + 1.2f * z, nz = -1.2f * x + 1.6f * z;
    x = nx + 17.3f;
    y = 2.0f * y + 5.1f;
    z = nz - 3.7f;
  }
  return sum / norm;
}

float Fbm2(float x, float y, int octaves, float gain, std::uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * Noise2(x, y, seed + static_cast<std::uint32_t>(i) * 1013u);
    norm += amp;
    amp *= gain;
    const float nx = 1.6f * x + 1.2f * y, ny = -1.2f * x + 1.6f * y;
    x = nx + 11.7f;
    y = ny - 4.3f;
  }
  return sum / norm;
}

float PeriodicFbm2(float x, float y, int period, int octaves, float gain, std::uint32_t seed) {
  float sum = 0, amp = 1, norm = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amp * PeriodicNoise2(x, y, period, seed + static_cast<std::uint32_t>(i) * 1013u);
    norm += amp;
    amp *= gain;
    x *= 2;
    y *= 2;
    period *= 2;
  }
  return sum / norm;
}

CellSample PeriodicCells2(float x, float y, int period, std::uint32_t seed) {
  const int cx = FloorInt(x), cy = FloorInt(y);
  CellSample s;
  s.nearest = 1e9f;
  s.second = 1e9f;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int gx = cx + dx, gy = cy + dy;
      const std::uint32_t h = Hash(Wrap(gx, period), Wrap(gy, period), seed);
      const float px = static_cast<float>(gx) + Unit(h);
      const float py = static_cast<float>(gy) + Unit(Hash(h));
      const float d = std::sqrt((px - x) * (px - x) + (py - y) * (py - y));
      if (d < s.nearest) {
        s.second = s.nearest;
        s.nearest = d;
        s.id = h;
      } else if (d < s.second) {
        s.second = d;
      }
    }
  }
  return s;
}

std::uint32_t Random::Next() {
  state_ = state_ * 1664525u + 1013904223u;
  return Hash(state_);
}

float Random::Uniform() { return Unit(Next()); }

float Random::Range(float lo, float hi) { return lo + (hi - lo) * Uniform(); }

int Random::Below(int n) { return static_cast<int>(Uniform() * static_cast<float>(n)) % n; }

}  // namespace mediagen
