#include "frame_host/gamma.h"

#include <gtest/gtest.h>

TEST(GammaRamp, darkens_linearly_up_to_100_and_lifts_blacks_above) {
  const struct { int g; WORD first; WORD second; WORD last; } cases[] = {
      {100, 0, 256, 65280},   // the identity ramp 256 * i
      {0, 0, 56, 14280},      // 56 * i
      {50, 0, 156, 39780},
      {101, 585, 839, 65355},  // k = 254 (254.5 truncated)
      {200, 38325, 38431, 65355},
      {255, 65355u - 23u * 255u, 65355u - 23u * 254u, 65355},  // k = 23.5 truncated
  };
  for (const auto& c : cases) {
    D3DGAMMARAMP ramp{};
    BuildGammaRamp(static_cast<std::uint8_t>(c.g), ramp);
    EXPECT_EQ(ramp.red[0], c.first) << c.g;
    EXPECT_EQ(ramp.green[1], c.second) << c.g;
    EXPECT_EQ(ramp.blue[255], c.last) << c.g;
    EXPECT_EQ(ramp.red[128], ramp.blue[128]) << c.g;
  }
}
