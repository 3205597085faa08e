// The scene's one pseudo-random generator: integers 0..32767 from a fixed linear congruential
// rule (the classic 214013 / 2531011 one), so a seed gives the same garden on every machine
// and a snapshot with a given seed is the same picture on every run.
//
//   SceneRandom random;
//   random.Seed(seconds);           // once, at scene loading
//   int r = random.Next();          // 0..32767
//   float f = random.Next() / 32767.0f;
#pragma once
#include <cstdint>

class SceneRandom {
 public:
  static constexpr int kMax = 32767;

  void Seed(std::uint32_t seed) { state_ = seed; }
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFFu);
  }

 private:
  std::uint32_t state_ = 1;
};
