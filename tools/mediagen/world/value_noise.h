#pragma once
// Deterministic 2D value noise (integer hashing, no library random generator), so every
// build draws the same landscape. Results lie in [0, 1).
#include <cstdint>

namespace mediagen::world {

float HashUnit(std::int32_t x, std::int32_t y, std::uint32_t seed);
// Smoothly interpolated lattice noise with one lattice step per `cell` units.
float ValueNoise(float x, float y, float cell, std::uint32_t seed);
// Sum of `octaves` layers, each half the cell and half the weight of the one before.
float FractalNoise(float x, float y, float cell, int octaves, std::uint32_t seed);

}  // namespace mediagen::world
