// Sound fixtures built in code (WAV by hand, Ogg Vorbis with libvorbisenc) and a loopback
// mix to measure: the back end mixes only when asked, so what a test renders is exactly what
// a listener would hear, the same on every run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

// A sine of `freq` Hz and peak `amplitude` (0-1), `frames` frames long, the same in each
// channel, interleaved.
std::vector<float> Tone(int channels, int rate, double freq, double amplitude, std::size_t frames);

// RIFF WAVE with one "fmt " and one "data" chunk; integer PCM of 8 or 16 bits.
std::vector<std::uint8_t> MakeWav(const std::vector<float>& interleaved, int channels, int rate,
                                  int bits = 16);

// Ogg Vorbis (quality 0.6) of the interleaved samples; decodes to exactly as many frames.
std::vector<std::uint8_t> MakeOgg(const std::vector<float>& interleaved, int channels, int rate);

// Root mean square of one channel (0 left, 1 right) of a stereo mix, over frames [from, to).
double ChannelRms(const std::vector<float>& stereo, int channel, std::size_t from, std::size_t to);
// Amplitude of the `freq` Hz component in the left channel of a stereo mix (Goertzel).
double ToneAmplitude(const std::vector<float>& stereo, int rate, double freq);

// Opens the back end on a loopback device for the test and closes everything afterwards.
class LoopbackAudioTest : public testing::Test {
 protected:
  static constexpr int kRate = 44100;
  void SetUp() override;
  void TearDown() override;
  // Mixes `frames` stereo frames.
  std::vector<float> Render(std::size_t frames);
};
