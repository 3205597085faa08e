#include "environment/grass_wave.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace grass_wave {

Reach MaxReach() {
  // Each wave is the series w(a) = a + c8.x a^3 + ... + c8.w a^9 of an angle
  // a = (frac(phase) * c10.x - 0.5) * 2 pi; its largest size over that range, sampled finely,
  // bounds every wave. The offsets are weighted sums of the four waves, scaled by
  // (1 - v)^2 <= 1 and stored at four times world scale.
  float c[4];
  for (int i = 0; i < 4; ++i) c[i] = std::bit_cast<float>(kSineSeriesBits[i]);
  double largest = 0;
  constexpr int kSteps = 20000;
  for (int i = 0; i <= kSteps; ++i) {
    const double a = (static_cast<double>(i) / kSteps * kWaves[0][0] - 0.5) * 2.0 * kPi;
    const double a2 = a * a;
    const double w = a * (1 + a2 * (c[0] + a2 * (c[1] + a2 * (c[2] + a2 * c[3]))));
    largest = std::max(largest, std::fabs(w));
  }
  const double wave = largest * 1.05 + 0.01;  // sampling and single-precision slack
  auto weight = [&](const float (&row)[4]) {
    double sum = 0;
    for (float v : row) sum += std::fabs(v);
    return static_cast<float>(sum * wave * 0.25);
  };
  return {weight(kWaves[1]), weight(kWaves[2]), weight(kWaves[3])};
}

}  // namespace grass_wave
