#include "seamless_loop.h"

#include <algorithm>
#include <cmath>

namespace mediagen {

std::vector<float> FoldIntoLoop(const std::vector<float>& samples, std::size_t loopFrames) {
  std::vector<float> loop(loopFrames, 0.0f);
  if (loopFrames == 0) return loop;
  for (std::size_t i = 0; i < samples.size(); ++i) loop[i % loopFrames] += samples[i];
  return loop;
}

std::vector<float> TurnLoop(const std::vector<float>& loop, std::size_t startFrame) {
  std::vector<float> turned(loop.size());
  if (loop.empty()) return turned;
  for (std::size_t i = 0; i < loop.size(); ++i) turned[i] = loop[(i + startFrame) % loop.size()];
  return turned;
}

void NormaliseTogether(std::vector<std::vector<float>*> channels, float peak) {
  float loudest = 0;
  for (const auto* c : channels)
    for (float v : *c) loudest = std::max(loudest, std::fabs(v));
  if (loudest <= 0) return;
  const float gain = peak / loudest;
  for (auto* c : channels)
    for (float& v : *c) v *= gain;
}

}  // namespace mediagen
