#include <cmath>

#include "world/garden_plan.h"
#include "world/geometry.h"
#include "world/models.h"
#include "world/scene_layout.h"
#include "world/world_data.h"

namespace mediagen::world {
namespace {

std::array<float, 16> RowOrder(const Mat4& m) {
  std::array<float, 16> out{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) out[static_cast<std::size_t>(r * 4 + c)] = m.m[r][c];
  return out;
}

Mat4 RotationY(float degrees) {
  // Row-vector form: a point on +z turns towards +x for a positive angle.
  const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  Mat4 r;
  r.m[0][0] = c;
  r.m[0][2] = -s;
  r.m[2][0] = s;
  r.m[2][2] = c;
  return r;
}

struct ButterflyPlacement {
  int model;
  float height;
  int track;
  int startSegment;
  float lift;   // the object flies this far above its route (the negated route offset y)
  float phase;  // animation ticks at start
};

// Eight butterflies on the five routes, out of step with each other.
constexpr ButterflyPlacement kButterflies[8] = {{2, 2.6f, 0, 0, 5.0f, 89.6f},  {3, 2.35f, 0, 6, 6.0f, 301.2f},
                                                {4, 2.9f, 1, 4, 4.0f, 177.0f}, {5, 3.1f, 1, 8, 7.0f, 432.6f},
                                                {6, 2.5f, 2, 0, 5.5f, 246.4f}, {7, 2.75f, 3, 4, 4.5f, 133.6f},
                                                {8, 2.45f, 4, 6, 6.5f, 365.0f}, {9, 2.8f, 4, 0, 5.0f, 212.8f}};

}  // namespace

formats::EmpFile BuildObjectMap() {
  formats::EmpFile emp;
  emp.models = {{"kub.EMD"},
                {"house.EMD"},
                {"butterfly.EMD", "butterfly.ESA"},
                {"butterfly2.EMD", "butterfly.ESA"},
                {"butterfly4.EMD", "butterfly.ESA"},
                {"butterfly6.EMD", "butterfly.ESA"},
                {"butterfly7.EMD", "butterfly.ESA"},
                {"butterfly8.EMD", "butterfly.ESA"},
                {"butterfly3.EMD", "butterfly.ESA"},
                {"butterfly5.EMD", "butterfly.ESA"},
                {"1.EMD"},
                {"dial.EMD"}};

  // The hedge cube in the front garden, on the viewer's right.
  formats::EmpObjectRecord cube;
  cube.model = 0;
  cube.height = 8.0f;
  cube.position = {kCubeSpot.x, GroundHeight(kCubeSpot.x, kCubeSpot.y) + 4.0f - 0.2f, kCubeSpot.y};
  cube.baseRotation = RowOrder(RotationY(18));
  emp.objects.push_back(cube);

  // The cottage on its terrace behind the clock, its door turned towards the dial.
  formats::EmpObjectRecord house;
  house.model = 1;
  house.height = 14.0f;
  house.position = {kHouseSpot.x, GroundHeight(kHouseSpot.x, kHouseSpot.y) + 7.0f - 0.3f, kHouseSpot.y};
  house.baseRotation = RowOrder(RotationY(std::atan2(-kHouseSpot.x, layout::kDialCentreZ - kHouseSpot.y) * 180.0f / kPi));
  emp.objects.push_back(house);

  const formats::EvdFile tracks = BuildCameraTracks();
  for (const ButterflyPlacement& b : kButterflies) {
    formats::EmpObjectRecord o;
    o.model = b.model;
    o.height = b.height;
    o.routeTrack = b.track;
    o.startSegment = b.startSegment;
    o.routeOffset = {0, -b.lift, 0};
    o.animationPhase = b.phase;
    // Without routes a butterfly rests above its start anchor.
    const Vec3f start = tracks.tracks[static_cast<std::size_t>(b.track)].points[static_cast<std::size_t>(3 * b.startSegment)].position;
    o.position = {start.x, start.y + b.lift, start.z};
    emp.objects.push_back(o);
  }

  // The dial lies on the face plane, tilted like the hands; its box centre sits half its
  // thickness (and a hair) above the ground.
  formats::EmpObjectRecord dial;
  dial.model = 11;
  dial.height = layout::kDialThickness;
  const float tilt = Radians(layout::kFaceTiltDegrees);
  const float lift = layout::kDialThickness * 0.5f + 0.05f;
  dial.position = {0, layout::FaceGroundY(layout::kDialCentreZ) + lift * std::cos(tilt), layout::kDialCentreZ + lift * std::sin(tilt)};
  dial.baseRotation = RowOrder(RotationX(layout::kFaceTiltDegrees));
  emp.objects.push_back(dial);
  return emp;
}

}  // namespace mediagen::world
