// RIFF WAVE writer: PCM, 16 bits, any channel count (interleaved input).
#pragma once

#include <cstdint>
#include <vector>

namespace mediagen {

// Samples in -1..1 are rounded to the nearest 16-bit value (clamped); no dither, so the
// output is the same on every build.
std::vector<std::uint8_t> EncodeWave16(const std::vector<float>& interleaved, int channels, int sampleRate);

}  // namespace mediagen
