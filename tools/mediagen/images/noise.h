// Deterministic noise for the painters: integer hashing (no global state, no tables seeded
// at run time), gradient noise in 2D and 3D, and fractal sums of it. The periodic 2D
// variants repeat exactly every `period` lattice cells, which makes tiling textures seamless.
#pragma once

#include <cstdint>

namespace mediagen {

std::uint32_t Hash(std::uint32_t x);
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::uint32_t seed);
std::uint32_t Hash(std::int32_t x, std::int32_t y, std::int32_t z, std::uint32_t seed);
// Uniform in [0, 1) from a hash value.
float Unit(std::uint32_t h);

// Gradient noise, roughly in -1..1.
float Noise3(float x, float y, float z, std::uint32_t seed);
float Noise2(float x, float y, std::uint32_t seed);
// Gradient noise repeating every `period` units along both axes (period > 0).
float PeriodicNoise2(float x, float y, int period, std::uint32_t seed);

// Fractal sums: octaves of noise, each at twice the frequency and `gain` times the amplitude.
// The result is normalised to roughly -1..1.
float Fbm3(float x, float y, float z, int octaves, float gain, std::uint32_t seed);
float Fbm2(float x, float y, int octaves, float gain, std::uint32_t seed);
float PeriodicFbm2(float x, float y, int period, int octaves, float gain, std::uint32_t seed);

// Cellular noise repeating every `period` cells: distance to the nearest and second nearest
// feature point (in cell units) and the hash of the nearest cell.
struct CellSample {
  float nearest = 0;
  float second = 0;
  std::uint32_t id = 0;
};
CellSample PeriodicCells2(float x, float y, int period, std::uint32_t seed);

// Small deterministic generator for scattering things (stars, flowers, blades).
class Random {
 public:
  explicit Random(std::uint32_t seed) : state_(seed * 2654435761u + 0x9E3779B9u) {}
  std::uint32_t Next();
  float Uniform();                      // [0, 1)
  float Range(float lo, float hi);      // [lo, hi)
  int Below(int n);                     // 0 .. n-1

 private:
  std::uint32_t state_;
};

}  // namespace mediagen
