// Butterfly routes and the director's camera paths.
//
// Each path is designed as a list of anchors; the Bezier handles between them follow the
// Catmull-Rom tangents, so paths pass through every anchor smoothly. Speeds are world units
// per 100 ms, chosen from each path's length so a shot lasts the given number of seconds.
#include <cmath>
#include <optional>

#include "world/garden_plan.h"
#include "world/geometry.h"
#include "world/scene_layout.h"
#include "world/value_noise.h"
#include "world/world_data.h"

namespace mediagen::world {
namespace {

struct Anchor {
  Vec3f position;
  std::optional<Vec3f> target;
};

// A point `above` units over the ground.
Vec3f Over(float x, float z, float above) { return {x, GroundHeight(x, z) + above, z}; }

Vec3f BezierAt(const Vec3f& p0, const Vec3f& p1, const Vec3f& p2, const Vec3f& p3, float t) {
  const float u = 1 - t;
  return p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}

float PathLength(const std::vector<formats::EvdPoint>& pts) {
  float total = 0;
  for (std::size_t a = 0; a + 3 < pts.size(); a += 3) {
    Vec3f prev = pts[a].position;
    for (int k = 1; k <= 150; ++k) {
      const Vec3f p = BezierAt(pts[a].position, pts[a + 1].position, pts[a + 2].position, pts[a + 3].position, static_cast<float>(k) / 150);
      total += Length(p - prev);
      prev = p;
    }
  }
  return total;
}

formats::EvdTrack MakeTrack(const std::vector<Anchor>& anchors, bool closed, float seconds) {
  formats::EvdTrack track;
  track.closed = closed;
  track.objectPath = closed;
  const std::size_t n = anchors.size();
  auto P = [&](std::ptrdiff_t i) -> Vec3f {
    if (closed) return anchors[static_cast<std::size_t>((i % static_cast<std::ptrdiff_t>(n) + static_cast<std::ptrdiff_t>(n)) % static_cast<std::ptrdiff_t>(n))].position;
    if (i < 0) return anchors[0].position * 2.0f - anchors[1].position;
    if (i >= static_cast<std::ptrdiff_t>(n)) return anchors[n - 1].position * 2.0f - anchors[n - 2].position;
    return anchors[static_cast<std::size_t>(i)].position;
  };
  const std::size_t segments = closed ? n : n - 1;
  for (std::size_t s = 0; s < segments; ++s) {
    const auto i = static_cast<std::ptrdiff_t>(s);
    const Vec3f t0 = (P(i + 1) - P(i - 1)) * 0.5f, t1 = (P(i + 2) - P(i)) * 0.5f;
    formats::EvdPoint a;
    a.position = P(i);
    a.target = anchors[s].target;
    track.points.push_back(a);
    track.points.push_back({P(i) + t0 * (1.0f / 3), std::nullopt, 0, 0});
    track.points.push_back({P(i + 1) - t1 * (1.0f / 3), std::nullopt, 0, 0});
  }
  formats::EvdPoint last;
  last.position = closed ? anchors[0].position : anchors[n - 1].position;
  last.target = closed ? anchors[0].target : anchors[n - 1].target;
  track.points.push_back(last);
  // One steady speed that makes the shot (or one lap) last `seconds`.
  const float speed = PathLength(track.points) / (seconds * 10.0f);
  for (std::size_t k = 0; k < track.points.size(); k += 3) track.points[k].speed = speed;
  return track;
}

// A wandering loop of `count` anchors round a centre, low over the beds.
std::vector<Anchor> Loop(float cx, float cz, float rx, float rz, float above, int count, std::uint32_t seed) {
  std::vector<Anchor> anchors;
  for (int i = 0; i < count; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(count);
    const float wobble = 0.75f + 0.5f * HashUnit(i, 0, seed);
    const float x = cx + rx * wobble * std::cos(a), z = cz + rz * wobble * std::sin(a);
    anchors.push_back({Over(x, z, above + 2.0f * HashUnit(i, 1, seed)), std::nullopt});
  }
  return anchors;
}

}  // namespace

formats::EvdFile BuildCameraTracks() {
  using layout::kDialCentreZ;
  const Vec3f pivot{0, layout::kSecondPivotY, layout::kPivotZ};
  const Vec3f dialCentre{0, layout::FaceGroundY(kDialCentreZ), kDialCentreZ};
  formats::EvdFile evd;
  // 0..4: butterfly routes, ten segments each, over the flower beds.
  evd.tracks.push_back(MakeTrack(Loop(-78, -45, 26, 38, 1.5f, 10, 11), true, 55));   // the sectors by the 2 and 3
  evd.tracks.push_back(MakeTrack(Loop(78, -45, 26, 38, 1.5f, 10, 12), true, 60));    // by the 9 and 10
  evd.tracks.push_back(MakeTrack(Loop(0, 152, 150, 14, 2.0f, 10, 13), true, 80));    // along the date banner
  evd.tracks.push_back(MakeTrack(Loop(-120, 95, 30, 24, 2.0f, 10, 14), true, 50));   // the front garden by the cube
  evd.tracks.push_back(MakeTrack(Loop(0, -100, 40, 18, 1.5f, 10, 15), true, 50));    // round the 12

  // 5: the approach: from the front of the garden towards the clock, watching the dial.
  evd.tracks.push_back(MakeTrack({{{0, 40, 196}, dialCentre}, {{10, 62, 150}, dialCentre}, {{0, 88, 95}, dialCentre}}, false, 30));
  // 6: along the date banner, looking at the letters ahead.
  evd.tracks.push_back(MakeTrack({{Over(-175, 182, 40), Vec3f{-110, -2, 150}},
                                  {Over(-60, 186, 40), Vec3f{10, -2, 150}},
                                  {Over(60, 186, 40), Vec3f{120, -2, 150}},
                                  {Over(175, 182, 40), Vec3f{180, -2, 150}}},
                                 false, 32));
  // 7 and 8: half orbits round the dial, left and right, on the outer path.
  std::vector<Anchor> left, right;
  for (int i = 0; i <= 4; ++i) {
    const float a = Radians(45.0f * static_cast<float>(i));  // from the front (+z) round to the back
    const float x = 150 * std::sin(a), z = kDialCentreZ + 135 * std::cos(a);
    left.push_back({Over(x, z, 42), dialCentre});
    right.push_back({Over(-x, z, 42), dialCentre});
  }
  evd.tracks.push_back(MakeTrack(left, false, 38));
  evd.tracks.push_back(MakeTrack(right, false, 38));
  // 9: low over the numerals from the 9 over the 12 to the 3, looking down at the pivot.
  evd.tracks.push_back(MakeTrack({{Over(125, -20, 22), pivot}, {Over(90, -105, 22), pivot}, {Over(0, -135, 22), pivot},
                                  {Over(-90, -105, 22), pivot}, {Over(-125, -20, 22), pivot}},
                                 false, 36));
  // 10: a slow dive onto the hands.
  evd.tracks.push_back(MakeTrack({{{0, 132, 110}, pivot}, {{6, 104, 58}, pivot}, {{0, 90, 34}, pivot}}, false, 22));
  // 11: past the cottage on its terrace.
  evd.tracks.push_back(MakeTrack({{Over(60, -120, 24), std::nullopt}, {Over(115, -128, 20), std::nullopt},
                                  {Over(165, -135, 24), std::nullopt}, {Over(185, -185, 30), std::nullopt}},
                                 false, 24));
  // 12: rising from the banner to an overview of the whole clock.
  evd.tracks.push_back(MakeTrack({{Over(0, 170, 12), dialCentre}, {Over(0, 150, 60), dialCentre}, {Over(0, 125, 105), dialCentre}}, false, 20));
  // 13: a long traverse in front of the clock, facing it.
  evd.tracks.push_back(MakeTrack({{{-175, 62, 125}, Vec3f{-40, 85, -25}}, {{-60, 70, 128}, Vec3f{-10, 85, -25}},
                                  {{60, 70, 128}, Vec3f{10, 85, -25}}, {{175, 62, 125}, Vec3f{40, 85, -25}}},
                                 false, 40));
  // 14: a butterfly's flight over the beds of the upper dial, looking where it goes.
  evd.tracks.push_back(MakeTrack({{Over(-115, -60, 14), std::nullopt}, {Over(-70, -118, 14), std::nullopt},
                                  {Over(0, -128, 16), std::nullopt}, {Over(70, -118, 14), std::nullopt},
                                  {Over(115, -60, 14), std::nullopt}},
                                 false, 28));
  // 15: from the ridge behind the clock, looking down over it to the banner.
  evd.tracks.push_back(MakeTrack({{Over(-40, -175, 40), Vec3f{0, 80, 0}}, {Over(0, -170, 48), Vec3f{0, 75, 10}},
                                  {Over(40, -175, 40), Vec3f{0, 70, 20}}},
                                 false, 26));
  // 16: round the hedge cube and out over the banner.
  evd.tracks.push_back(MakeTrack({{Over(-185, 75, 14), Vec3f{-152, 2, 112}}, {Over(-175, 140, 16), Vec3f{-152, 2, 112}},
                                  {Over(-120, 178, 20), Vec3f{-100, -5, 150}}, {Over(-40, 185, 30), Vec3f{-20, -5, 150}}},
                                 false, 26));
  // 17..19: the director holds the view towards -z (pitch about -20, -1 and -15 degrees);
  // these glide across in front of the clock so that view frames it.
  evd.tracks.push_back(MakeTrack({{{-70, 125, 130}, std::nullopt}, {{0, 127, 134}, std::nullopt}, {{70, 125, 130}, std::nullopt}}, false, 30));
  evd.tracks.push_back(MakeTrack({{{-55, 52, 172}, std::nullopt}, {{55, 54, 160}, std::nullopt}}, false, 24));
  evd.tracks.push_back(MakeTrack({{{45, 96, 138}, std::nullopt}, {{0, 92, 128}, std::nullopt}, {{-45, 90, 122}, std::nullopt}}, false, 26));
  // 20: in from the hills on the left, round to the front.
  evd.tracks.push_back(MakeTrack({{Over(185, -60, 30), dialCentre}, {Over(165, 40, 30), dialCentre}, {Over(110, 120, 35), dialCentre}}, false, 28));
  // 21: a close circle round the hands at the height of the rod's cap.
  std::vector<Anchor> ring;
  for (int i = 0; i <= 6; ++i) {
    const float a = Radians(200 - 40.0f * static_cast<float>(i));
    const float x = 38 * std::cos(a), z = layout::kPivotZ + 30 * std::sin(a);
    ring.push_back({Over(x, z, 16), pivot});
  }
  evd.tracks.push_back(MakeTrack(ring, false, 34));
  return evd;
}

}  // namespace mediagen::world
