// Sound files built in code for tests and benchmarks: tones, RIFF WAVE written by hand, Ogg
// Vorbis through libvorbisenc. No test framework here, so benchmarks can use it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// A sine of `freq` Hz and peak `amplitude` (0-1), `frames` frames long, the same in each
// channel, interleaved.
std::vector<float> Tone(int channels, int rate, double freq, double amplitude, std::size_t frames);

// RIFF WAVE with one "fmt " and one "data" chunk; integer PCM of 8 or 16 bits.
std::vector<std::uint8_t> MakeWav(const std::vector<float>& interleaved, int channels, int rate,
                                  int bits = 16);

// Ogg Vorbis (quality 0.6) of the interleaved samples; decodes to exactly as many frames.
std::vector<std::uint8_t> MakeOgg(const std::vector<float>& interleaved, int channels, int rate);
