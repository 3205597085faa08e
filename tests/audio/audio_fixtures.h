// Measuring a loopback mix (the sound files come from sound_fixture_writer.h): the back end
// mixes only when asked, so what a test renders is exactly what a listener would hear, the
// same on every run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "sound_fixture_writer.h"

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
