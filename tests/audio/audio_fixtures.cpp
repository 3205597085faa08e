#include "audio_fixtures.h"

#include <cmath>
#include <numbers>

#include "audio/audio_library.h"
#include "platform/audio/audio_backend.h"

double ChannelRms(const std::vector<float>& stereo, int channel, std::size_t from, std::size_t to) {
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) {
    const double v = stereo[i * 2 + static_cast<std::size_t>(channel)];
    sum += v * v;
  }
  return to > from ? std::sqrt(sum / static_cast<double>(to - from)) : 0.0;
}

double ToneAmplitude(const std::vector<float>& stereo, int rate, double freq) {
  const std::size_t n = stereo.size() / 2;
  const double w = 2.0 * std::numbers::pi * freq / rate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0, s2 = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double s0 = stereo[i * 2] + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  return 2.0 * std::sqrt(std::fmax(power, 0.0)) / static_cast<double>(n);
}

void LoopbackAudioTest::SetUp() { SetAudioBackendOptions({.loopback = true}); }

void LoopbackAudioTest::TearDown() {
  UnloadAudioLibrary();  // frees a device a failing test left open
  SetAudioBackendOptions({});
}

std::vector<float> LoopbackAudioTest::Render(std::size_t frames) {
  std::vector<float> out(frames * 2);
  EXPECT_TRUE(RenderAudioLoopback(out.data(), frames)) << "no loopback device is open";
  return out;
}
