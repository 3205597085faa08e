#include "scene/time_of_day.h"

#include <cmath>

namespace {
std::uint32_t Objects(int first, int last) {
  std::uint32_t mask = 0;
  for (int k = first; k <= last; ++k) mask |= 1u << k;
  return mask;
}
int Blend(int minutes, int period) {
  return static_cast<int>(static_cast<float>(minutes) / static_cast<float>(period) * 255.0f);
}
}  // namespace

TimeOfDay TimeOfDayAt(int hour, int minute) {
  if (hour < 5) return {3, 0, 0.3f, 0};
  if (hour < 7) {
    const int m = (hour - 5) * 60 + minute;
    return {3, Blend(m, 120), 0.3f + 0.4f * static_cast<float>(m) / 120.0f, 0};
  }
  if (hour < 12) {
    const int m = (hour - 7) * 60 + minute;
    std::uint32_t out = 0;
    if (hour >= 8) out |= Objects(2, 3);
    if (hour >= 9) out |= Objects(4, 4);
    if (hour >= 10) out |= Objects(5, 5);
    if (hour >= 11) out |= Objects(6, 6);
    return {0, Blend(m, 300), 0.7f + 0.001f * static_cast<float>(m), out};
  }
  if (hour < 20) {
    const int m = (hour - 12) * 60 + minute;
    std::uint32_t out = Objects(2, 8);
    if (hour >= 13) out |= Objects(9, 9);
    if (hour >= 17) out &= ~Objects(8, 9);
    if (hour >= 18) out &= ~Objects(6, 7);
    if (hour >= 19) out &= ~Objects(4, 5);
    return {1, Blend(m, 480), 1.0f, out};
  }
  const int m = (hour - 20) * 60 + minute;
  return {2, Blend(m, 240), 1.0f - 0.7f * static_cast<float>(m) / 240.0f, 0};
}

bool SunAnglesAt(int hour, int minute, int second, float& angleA, float& angleB) {
  if (hour == 22) return false;
  if (hour >= 23) {
    angleA = angleB = 0;
    return true;
  }
  if (hour >= 6) {
    const float s = static_cast<float>((hour - 6) * 3600 + minute * 60 + second);
    angleA = -20.0f - 150.0f * s / 54000.0f;
  } else {
    const float s = static_cast<float>((hour + 1) * 3600 + minute * 60 + second);
    angleA = -170.0f + 150.0f * s / 21600.0f;
  }
  constexpr float kPi = 3.14159265358979f;
  angleB = 10.0f + 20.0f * std::cos((angleA + 95.0f) / 75.0f * kPi / 2.0f);
  return true;
}
