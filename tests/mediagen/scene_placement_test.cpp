// The models placed the way the scene places them (centred by the fit, tilted, moved to the
// fixed spots) against the ground: numerals lie just above the face, the hands sweep clear of
// the ground and of the numerals, the rod rises through the hands.
#include <gtest/gtest.h>

#include <cmath>

#include "media_file_checker.h"
#include "world_media_test_support.h"

namespace {

constexpr float kPi = 3.14159265f;
float Rad(float d) { return d * kPi / 180; }
const float kSlope = std::tan(Rad(27.4f));
float Ground(float z) { return 66.5f + (15 - z) * kSlope; }

checker::V3 Centre(const checker::Emd& e) {
  return {(e.min.x + e.max.x) / 2, (e.min.y + e.max.y) / 2, (e.min.z + e.max.z) / 2};
}
// Row-vector rotations as the models apply them.
checker::V3 RotX(checker::V3 p, float deg) {
  const float c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
  return {p.x, p.y * c - p.z * s, p.y * s + p.z * c};
}
checker::V3 SpinY(checker::V3 p, float deg) {  // the hands' SetAngles(0, deg, 0)
  const float c = std::cos(Rad(deg)), s = std::sin(Rad(deg));
  return {p.x * c - p.z * s, p.y, p.x * s + p.z * c};
}

struct Placed {
  float x, z, lift;  // lift above the height query
  int digit;
};
const Placed kSpots[15] = {{-52.0f, -105.0f, 2, 1}, {-90.0f, -70.2f, 2, 2},  {-107.1f, -26.2f, 2, 3}, {-92.5f, 19.3f, 2, 4},
                           {-52.2f, 51.7f, 2, 5},   {0.0f, 65.13f, 2, 6},    {52.2f, 51.7f, 2, 7},    {90.5f, 19.3f, 2, 8},
                           {107.1f, -26.2f, 2, 9},  {92.5f, -70.2f, 4, 1},   {74.5f, -70.2f, 2, 0},   {56.0f, -105.0f, 2, 1},
                           {38.0f, -105.0f, 4, 1},  {9.0f, -115.0f, 4, 1},   {-9.0f, -115.0f, 2, 2}};

TEST(ScenePlacement, numerals_lie_flat_just_above_the_face) {
  for (const Placed& s : kSpots) {
    const checker::Emd e = checker::ReadEmd(WorldFile("453/Models/" + std::to_string(s.digit) + ".EMD"));
    const checker::V3 c = Centre(e);
    const float y = Ground(s.z) + 0.075f + s.lift;
    float lo = 1e9f, hi = -1e9f;
    for (const auto& v : e.meshes[0].vertices) {
      const checker::V3 p = RotX({v.position.x - c.x, v.position.y - c.y, v.position.z - c.z}, 27.5f);
      const float above = (y + p.y) - Ground(s.z + p.z);
      lo = std::min(lo, above);
      hi = std::max(hi, above);
    }
    // The tilt follows the face (27.5 against 27.4 degrees), so the whole glyph keeps its
    // height above the ground.
    EXPECT_GT(lo, s.lift - 1.8f) << s.x << "," << s.z;
    EXPECT_LT(hi, s.lift + 2.0f) << s.x << "," << s.z;
    EXPECT_LT(hi - lo, 3.6f);
  }
}

TEST(ScenePlacement, hands_sweep_clear_of_the_ground_the_dial_and_the_numerals) {
  struct Hand {
    const char* file;
    float pivotY;
  };
  const Hand hands[3] = {{"SecArrow.emd", 73}, {"MinArrow.emd", 71}, {"HourArrow.emd", 70}};
  const float dialTop = 1.2f + 0.05f;
  const float numeralTop = 2.075f + 1.75f;  // the highest a lifted-by-2 numeral reaches
  for (const Hand& h : hands) {
    SCOPED_TRACE(h.file);
    const checker::Emd e = checker::ReadEmd(WorldFile(std::string("453/Models/") + h.file));
    const checker::V3 c = Centre(e);
    for (int step = 0; step < 60; ++step) {
      const float angle = -6.0f * static_cast<float>(step);
      for (const auto& v : e.meshes[0].vertices) {
        checker::V3 p = SpinY({v.position.x - c.x, v.position.y - c.y, v.position.z - c.z}, angle);
        p = RotX(p, 27.4f);
        const checker::V3 w{p.x, h.pivotY + p.y, 15 + p.z};
        const float above = w.y - Ground(w.z);
        ASSERT_GT(above, dialTop + 0.5f) << angle;
        for (const Placed& s : kSpots)
          if (std::fabs(w.x - s.x) < 8 && std::fabs(w.z - s.z) < 11) {
            ASSERT_GT(above, numeralTop + (s.lift - 2)) << angle << " over the numeral at " << s.x << "," << s.z;
          }
      }
    }
  }
}

TEST(ScenePlacement, rod_rises_from_the_ground_through_the_hands) {
  const checker::Emd e = checker::ReadEmd(WorldFile("453/Models/Rod.emd"));
  const checker::V3 c = Centre(e);
  float lowest = 1e9f, highest = -1e9f;
  for (const auto& v : e.meshes[0].vertices) {
    const checker::V3 p = RotX({v.position.x - c.x, v.position.y - c.y, v.position.z - c.z}, 27.4f);
    const checker::V3 w{p.x, 68 + p.y, 12.5f + p.z};
    const float above = w.y - Ground(w.z);
    lowest = std::min(lowest, above);
    highest = std::max(highest, above);
  }
  EXPECT_LT(lowest, 0.0f);   // planted in the ground
  EXPECT_GT(highest, 6.8f);  // capping the second hand, 6.5 above the ground at the pivot
}

}  // namespace
