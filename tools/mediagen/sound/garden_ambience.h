// The ambient effect: a light breeze in the leaves with birds singing near and far,
// synthesised (filtered noise, swept sine chirps), as mono samples that loop seamlessly:
// the breeze is cross-faded into its own start and bird phrases that run past the end
// continue at the beginning.
#pragma once

#include <vector>

namespace mediagen {

constexpr int kAmbienceSampleRate = 16000;
constexpr int kAmbienceFrames = 11 * kAmbienceSampleRate;  // 11 seconds

std::vector<float> SynthesiseGardenAmbience();

}  // namespace mediagen
