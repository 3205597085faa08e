#include "world/garden_plan.h"

#include <algorithm>
#include <cmath>

#include "world/scene_layout.h"
#include "world/value_noise.h"

namespace mediagen::world {
namespace {

constexpr std::uint32_t kHillSeed = 7411, kPatchSeed = 2297, kBedSeed = 5153;

float SmoothStep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

float SoftMin(float a, float b, float k) {
  const float h = std::clamp(0.5f + 0.5f * (b - a) / k, 0.0f, 1.0f);
  return b + (a - b) * h - k * h * (1 - h);
}

// Distance from p to the segment a-b in the ground plane.
float SegmentDistance(Vec2f p, Vec2f a, Vec2f b) {
  const Vec2f ab = b - a, ap = p - a;
  const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / (ab.x * ab.x + ab.y * ab.y), 0.0f, 1.0f);
  const Vec2f d = ap - ab * t;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

constexpr Vec2f kHousePathStart{100.0f, -112.0f};

bool OnHousePath(float x, float z) { return SegmentDistance({x, z}, kHousePathStart, kHouseSpot) < 5.0f; }

}  // namespace

namespace {

// The open landscape before the clock's plane is pressed into it.
float LandHeight(float x, float z) {
  const float plane = layout::FaceGroundY(z);
  const float ax = std::fabs(x);
  // Hills on both sides and a ridge behind, uneven away from the clock.
  const float wild = FractalNoise(x + 400, z + 400, 90, 3, kHillSeed);
  const float land = plane + 38 * SmoothStep(125, 200, ax) + (wild - 0.5f) * 26 * SmoothStep(120, 200, ax);
  return SoftMin(land, 128 + 14 * wild, 12);
}

}  // namespace

float GroundHeight(float x, float z) {
  float land = LandHeight(x, z);
  // The house stands on a levelled terrace.
  const float dx = x - kHouseSpot.x, dz = z - kHouseSpot.y;
  const float terrace = SmoothStep(32, 14, std::sqrt(dx * dx + dz * dz));
  land += (LandHeight(kHouseSpot.x, kHouseSpot.y) - land) * terrace;
  // Near the clock, the banner and the walk the ground is exactly the face plane.
  const float plane = layout::FaceGroundY(z);
  const float keepDial = SmoothStep(175, 130, layout::DialRadius(x, z));
  const float keepBanner = SmoothStep(100, 112, z) * SmoothStep(196, 180, std::fabs(x));
  const float keep = std::max(keepDial, keepBanner);
  return std::clamp(land + (plane - land) * keep, -30.0f, 150.0f);
}

PlotCell PlanCell(int col, int row) {
  using namespace layout;
  const float x = GridX(col), z = GridZ(row);
  // The date banner and its flower frame. The lettering stands on dark earth: on the
  // pale sand of the paths it read grey on beige.
  if (row >= kBannerRowFirst && row <= kBannerRowLast && col >= kBannerColFirst && col <= kBannerColLast)
    return {kEarth, kBareType};
  if (row >= kBannerRowFirst - 1 && row <= kBannerRowLast + 1 && col >= kBannerColFirst - 1 && col <= kBannerColLast + 1)
    return {kEarth, 5};
  // The walk between the banner and the clock.
  if (row == kBannerRowLast + 3 && col >= 2 && col <= kGrid - 3) return {kSand, kBareType};

  const float dialR = DialRadius(x, z);
  if (dialR < kDialRimInner - 2) {
    // The hands sweep a lawn kept short; each numeral lies on a bare pad. Tufts stand about
    // 9 tall and up to 6 beyond their cell's point, hence the margins.
    // Under the hands the lawn is mown in twelve stripes of lawn and meadow, one per hour.
    if (FaceDistance(x, z) < kSecondHandReach + 8) {
      const float hour = std::atan2(x, -(z - kPivotZ)) / (2 * kPi) * 12 + 12.5f;
      return {static_cast<int>(hour) % 2 == 0 ? kLawn : kMeadow, kBareType};
    }
    for (const NumeralSpot& n : kNumeralSpots)
      if (std::fabs(x - n.x) < 13 && std::fabs(FaceS(z) - FaceS(n.z)) < 18) return {kLawn, kBareType};
    // A blue ring round the hands, a green border inside the rim, sectors of red, yellow and
    // orange between the numerals.
    if (FaceDistance(x, z) < kSecondHandReach + 16) return {kEarth, 4};
    if (dialR > kDialRimInner - 11) return {kEarth, 0};
    const float angle = std::atan2(x, -FaceS(z)) / (2 * kPi) + 0.5f + 1.0f / 24;  // sectors centred on the hours
    const int sector = static_cast<int>(angle * 12) % 12;
    static constexpr int kSectorTypes[4] = {1, 2, 5, 2};
    return {kEarth, kSectorTypes[sector % 4]};
  }
  if (dialR <= kDialRimOuter + 2) return {kLawn, kBareType};   // under the stone rim
  if (dialR <= kDialRimOuter + 10) return {kSand, kBareType};  // the path round the clock
  if (OnHousePath(x, z)) return {kSand, kBareType};

  // Garden and hills.
  const float h = GroundHeight(x, z);
  const float gx = GroundHeight(x + 2, z) - GroundHeight(x - 2, z);
  const float gz = GroundHeight(x, z + 2) - GroundHeight(x, z - 2);
  const float steep = std::sqrt(gx * gx + gz * gz) / 4;  // rise per unit
  const float patch = FractalNoise(x, z, 60, 2, kPatchSeed);
  const float beds = FractalNoise(x, z, 35, 2, kBedSeed);
  PlotCell cell;
  if (dialR < 175 && std::fabs(x) < 150) {
    cell.layer = kLawn;
    // Scattered beds in the lawn; the lettering's flowers are kept for the banner.
    static constexpr int kGardenTypes[4] = {1, 2, 4, 5};
    cell.grass = beds > 0.68f ? kGardenTypes[static_cast<int>(beds * 40) % 4] : beds > 0.5f ? 0 : kBareType;
  } else if (steep > 1.0f + 0.3f * patch) {
    cell.layer = kRock;
  } else if (h > 118) {
    cell.layer = patch > 0.55f ? kHillGrass : kMeadow;
    cell.grass = beds > 0.62f ? 0 : kBareType;
  } else {
    cell.layer = patch > 0.66f ? kEarth : patch > 0.42f ? kMeadow : kHillGrass;
    cell.grass = beds > 0.58f ? 0 : kBareType;
  }
  return cell;
}

}  // namespace mediagen::world
