// The wind of the grass: the wave program's constants (registers c0, c8, c10..c19) and how
// far they can move a vertex, which the draw's culling must allow for.
#pragma once
#include <cstdint>

namespace grass_wave {
inline constexpr float kPi = 3.14159265f;

inline constexpr float kCommon[4] = {0.0f, 0.5f, 1.0f, 2.0f};  // c0
// c8: the sine series' coefficients for a^3, a^5, a^7 and a^9, by their exact bits (the
// first is a little flatter than -1/6, which the waves were tuned with).
inline constexpr std::uint32_t kSineSeriesBits[4] = {0xBE257EB5u, 0x3C088865u, 0xB9500C47u,
                                                     0x3638EF19u};
// c10..c19.
inline constexpr float kWaves[10][4] = {
    {1.07f, 0, 0, 0},                      // c10 phase correction
    {1.4f, 1.4f, 0, 0.25f},                // c11 wave weights for x
    {-0.2f, -0.133f, -0.233f, -0.1f},      // c12 ... for y
    {0.1f, 0.2f, 0.3f, 0.3f},              // c13 ... for z
    {-0.006f, -0.012f, 0.024f, 0.048f},    // c14 phase per unit of x
    {-0.003f, -0.006f, -0.012f, -0.048f},  // c15 phase per unit of y
    {0.225f, 0.45f, 0.525f, 1.05f},        // c16 wave speeds
    {4.0f, kPi / 2, kPi, 2 * kPi},         // c17 angle constants
    {0, 0, 0, 0},                          // c18 colour wave weights: none
    {0.6f, 0.7f, 0.2f, 0},                 // c19 colour scale and bias
};

// The largest offset the program can add to a vertex along x, y and z, in world units
// (after the draw's 0.25 scaling), with a little to spare for rounding.
struct Reach {
  float x, y, z;
};
Reach MaxReach();
}  // namespace grass_wave
