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

// The point of the face `radius` units from the dial centre (measured along the face) at
// `hourDegrees` round the dial: 0 at the 12, 90 at the 3 (which lies towards -x).
Vec2f OnDial(float radius, float hourDegrees) {
  const float a = Radians(hourDegrees);
  return {-radius * std::sin(a), layout::kDialCentreZ - radius * std::cos(a) * std::cos(Radians(layout::kFaceTiltDegrees))};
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

  // 5: the approach: from the front of the garden up towards the clock, watching the dial;
  // high enough that the upper numerals show over the beds.
  evd.tracks.push_back(MakeTrack({{{0, 55, 196}, dialCentre}, {{8, 80, 150}, dialCentre}, {{0, 108, 100}, dialCentre}}, false, 30));
  // 6: along the date banner from the day to the year, facing it from the front edge of the
  // garden so the flower letters read upright, a few at a time.
  {
    std::vector<Anchor> banner;
    // Each segment looks at a point far beyond the letters, level with the middle of the
    // segment, so the heading barely swings while the camera slides past.
    for (int i = 0; i <= 12; ++i) {
      const float x = 150 - 25.0f * static_cast<float>(i);
      const Vec3f eye{x, 92, 199}, letters{x - 12.5f, -1, 146};
      banner.push_back({eye, eye + (letters - eye) * (235.0f / Length(letters - eye))});
    }
    evd.tracks.push_back(MakeTrack(banner, false, 34));
  }
  // 7 and 8: orbits round the dial from the front to the sides, left and right, on the outer
  // path. They stop at the side: from behind, the view down the face runs off the land.
  std::vector<Anchor> left, right;
  for (int i = 0; i <= 4; ++i) {
    const float a = Radians(20.0f * static_cast<float>(i));  // from the front (+z) round to the side
    const float x = 150 * std::sin(a), z = kDialCentreZ + 135 * std::cos(a);
    left.push_back({Over(x, z, 40.0f - 2.0f * static_cast<float>(i)), dialCentre});
    right.push_back({Over(-x, z, 40.0f - 2.0f * static_cast<float>(i)), dialCentre});
  }
  evd.tracks.push_back(MakeTrack(left, false, 32));
  evd.tracks.push_back(MakeTrack(right, false, 32));
  // 9: over the hands from the 9 round by the 12 to the 3, looking out at the numerals a
  // little ahead (up the face, so the hills and the ridge close the view).
  {
    std::vector<Anchor> arc;
    for (int i = 0; i <= 6; ++i) {
      const float hour = -80.0f + 160.0f * static_cast<float>(i) / 6;
      const Vec2f at = OnDial(50, hour), look = OnDial(108, hour + 12);
      arc.push_back({Over(at.x, at.y, 32), Vec3f{look.x, layout::FaceGroundY(look.y) + 4, look.y}});
    }
    evd.tracks.push_back(MakeTrack(arc, false, 32));
  }
  // 10: a slow dive onto the hands.
  evd.tracks.push_back(MakeTrack({{{0, 132, 110}, pivot}, {{6, 104, 58}, pivot}, {{0, 90, 34}, pivot}}, false, 22));
  // 11: up the garden to the cottage on its terrace, its door ahead; low, so the ridge
  // behind it closes the view.
  const Vec3f house{kHouseSpot.x, GroundHeight(kHouseSpot.x, kHouseSpot.y) + 5, kHouseSpot.y};
  evd.tracks.push_back(MakeTrack({{Over(60, -85, 22), house}, {Over(100, -112, 18), house}, {Over(116, -132, 13), house},
                                  {Over(123, -142, 11), house}},
                                 false, 26));
  // 12: rising from the banner to an overview of the whole clock.
  evd.tracks.push_back(MakeTrack({{Over(0, 170, 22), dialCentre}, {Over(0, 150, 65), dialCentre}, {Over(0, 125, 105), dialCentre}}, false, 22));
  // 13: a long traverse in front of the clock, facing it.
  evd.tracks.push_back(MakeTrack({{{-175, 62, 125}, Vec3f{-40, 85, -25}}, {{-60, 70, 128}, Vec3f{-10, 85, -25}},
                                  {{60, 70, 128}, Vec3f{10, 85, -25}}, {{175, 62, 125}, Vec3f{40, 85, -25}}},
                                 false, 40));
  // 14: a butterfly's flight across the beds of the upper dial from the 3 towards the 9,
  // looking at the flowers ahead (across the face, never down it).
  {
    std::vector<Anchor> flight;
    for (int i = 0; i <= 5; ++i) {
      const float hour = 75.0f - 17.0f * static_cast<float>(i);
      const Vec2f at = OnDial(88, hour), ahead = OnDial(104, hour - 35);
      flight.push_back({Over(at.x, at.y, 20), Over(ahead.x, ahead.y, 6)});
    }
    evd.tracks.push_back(MakeTrack(flight, false, 30));
  }
  // 15: from the hill beside the 2, over the beds of the upper dial towards the ridge (aimed
  // up the face: looking down it from the ridge the view would run off the land).
  const Vec3f ridgeView{50, 128, -135};  // on the ridge behind the 11
  evd.tracks.push_back(MakeTrack({{Over(-168, -100, 18), ridgeView}, {Over(-160, -75, 20), ridgeView}, {Over(-150, -50, 22), ridgeView}}, false, 26));
  // 16: past the hedge cube in the front garden and up the hill beside it to face the clock.
  evd.tracks.push_back(MakeTrack({{Over(-170, 145, 26), dialCentre}, {Over(-168, 112, 30), dialCentre}, {Over(-155, 80, 30), dialCentre},
                                  {Over(-140, 55, 30), dialCentre}}, false, 26));
  // 17..19: the director holds the view towards -z (pitch about -20, -1 and -15 degrees);
  // these glide across in front of the clock so that view frames it.
  evd.tracks.push_back(MakeTrack({{{-70, 125, 130}, std::nullopt}, {{0, 127, 134}, std::nullopt}, {{70, 125, 130}, std::nullopt}}, false, 30));
  evd.tracks.push_back(MakeTrack({{{-55, 52, 172}, std::nullopt}, {{55, 54, 160}, std::nullopt}}, false, 24));
  evd.tracks.push_back(MakeTrack({{{45, 96, 138}, std::nullopt}, {{0, 92, 128}, std::nullopt}, {{-45, 90, 122}, std::nullopt}}, false, 26));
  // 20: in from the hills on the left, round to the front.
  evd.tracks.push_back(MakeTrack({{Over(178, -30, 10), Vec3f{-20, 115, -75}}, {Over(160, 30, 24), dialCentre}, {Over(110, 115, 32), dialCentre}}, false, 28));
  // 21: a close circle round the hands at the height of the rod's cap.
  std::vector<Anchor> ring;
  for (int i = 0; i <= 6; ++i) {
    const float a = Radians(165 - 25.0f * static_cast<float>(i));
    const float x = 38 * std::cos(a), z = layout::kPivotZ + 30 * std::sin(a);
    ring.push_back({Over(x, z, 16), pivot});
  }
  evd.tracks.push_back(MakeTrack(ring, false, 34));
  return evd;
}

}  // namespace mediagen::world
