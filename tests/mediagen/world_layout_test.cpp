// The world's data against the scene's fixed layout: the ground under the clock, the flower
// beds and the date banner, the object map's placements and the camera and route tracks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "media_file_checker.h"
#include "world_media_test_support.h"
#if __has_include("platform/gfx/d3dx/vs11_assembler.h")
#include "platform/gfx/d3dx/vs11_assembler.h"
#define HAVE_VS11_ASSEMBLER 1
#endif

namespace {

constexpr float kPi = 3.14159265f;
const float kSlope = std::tan(27.4f * kPi / 180);

// Ground height of the clock's face plane: 3.5 below the hour hand's plane through (0, 70, 15).
float FacePlane(float z) { return 66.5f + (15 - z) * kSlope; }

// The scene's height query (lift 0) on the stored grid.
float HeightAt(const checker::Eld& eld, float x, float z) {
  const float cellX = eld.sizeX / static_cast<float>(eld.countX - 1), cellZ = eld.sizeZ / static_cast<float>(eld.countZ - 1);
  int col = static_cast<int>((eld.sizeX / 2 + x) / cellX), row = static_cast<int>((eld.sizeZ / 2 - z) / cellZ);
  col = std::clamp(col, 0, eld.countX - 2);
  row = std::clamp(row, 0, eld.countZ - 2);
  const float x0 = -eld.sizeX / 2 + cellX * static_cast<float>(col), z0 = eld.sizeZ / 2 - cellZ * static_cast<float>(row);
  auto P = [&](int c, int r) { return eld.points[static_cast<std::size_t>(r * eld.countX + c)]; };
  const checker::V3 p1 = P(col, row);
  const checker::V3 p2 = (x - x0) < (z0 - z) ? P(col, row + 1) : P(col + 1, row);
  const checker::V3 p3 = P(col + 1, row + 1);
  // Plane through the three points.
  const checker::V3 u{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, v{p3.x - p1.x, p3.y - p1.y, p3.z - p1.z};
  const checker::V3 n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
  return p1.y - (n.x * (x - p1.x) + n.z * (z - p1.z)) / n.y + 0.075f;
}

const checker::Eld& Terrain() {
  static const checker::Eld eld = checker::ReadEld(WorldFile("453/Data/Land.eld"));
  return eld;
}

struct Spot {
  float x, z;
};
const Spot kNumerals[15] = {{-52.0f, -105.0f}, {-90.0f, -70.2f}, {-107.1f, -26.2f}, {-92.5f, 19.3f}, {-52.2f, 51.7f},
                            {0.0f, 65.13f},    {52.2f, 51.7f},   {90.5f, 19.3f},    {107.1f, -26.2f}, {92.5f, -70.2f},
                            {74.5f, -70.2f},   {56.0f, -105.0f}, {38.0f, -105.0f},  {9.0f, -115.0f},  {-9.0f, -115.0f}};

TEST(Terrain, points_lie_on_the_nominal_grid_within_the_height_range) {
  const checker::Eld& eld = Terrain();
  float lo = 1e9f, hi = -1e9f;
  std::set<int> layers;
  for (int row = 0; row < 60; ++row)
    for (int col = 0; col < 60; ++col) {
      const checker::V3 p = eld.points[static_cast<std::size_t>(row * 60 + col)];
      // Exactly where the height query puts the cell corners.
      EXPECT_EQ(p.x, -200 + (400.0f / 59) * static_cast<float>(col));
      EXPECT_EQ(p.z, 200 - (400.0f / 59) * static_cast<float>(row));
      lo = std::min(lo, p.y);
      hi = std::max(hi, p.y);
      layers.insert(eld.pointLayer[static_cast<std::size_t>(row * 60 + col)]);
    }
  EXPECT_GE(lo, -30.0f);
  EXPECT_LT(lo, -20.0f);
  EXPECT_GT(hi, 125.0f);
  EXPECT_LE(hi, 150.0f);
  EXPECT_EQ(layers, (std::set<int>{1, 2, 3, 4, 5, 6}));  // every ground layer is used
}

TEST(Terrain, the_clock_face_is_the_tilted_plane_under_every_numeral_and_the_hands) {
  const checker::Eld& eld = Terrain();
  for (const Spot& s : kNumerals)
    for (float dx : {-8.0f, 0.0f, 8.0f})
      for (float dz : {-12.0f, 0.0f, 12.0f})
        EXPECT_NEAR(HeightAt(eld, s.x + dx, s.z + dz), FacePlane(s.z + dz) + 0.075f, 2e-3f) << s.x << "," << s.z;
  // The ground clears the hour hand (pivot height 70 at z = 15) by the designed margin, and
  // stays about that far under the hands' plane along the slope.
  EXPECT_NEAR(HeightAt(eld, 0, 15), 66.575f, 2e-3f);
  EXPECT_NEAR(HeightAt(eld, 0, 65.13f), 40.6f, 0.1f);
  EXPECT_NEAR(HeightAt(eld, 0, -115), 133.9f, 0.1f);
}

TEST(Terrain, no_ground_layer_outgrows_the_loaders_fixed_buffers) {
  // The terrain sorts its triangles into two buffers per layer with room for two triangles
  // per grid cell; a mixed triangle also goes to the black base (layer 0) and to each other
  // layer at its corners, once per corner.
  const checker::Eld& eld = Terrain();
  auto layer = [&](int c, int r) { return eld.pointLayer[static_cast<std::size_t>(r * 60 + c)]; };
  int opaque[7] = {}, blend[7] = {};
  for (int r = 0; r < 59; ++r)
    for (int c = 0; c < 59; ++c) {
      const int e = c % 2 == 0 ? 1 : 0;
      int tris[2][4][2];
      if ((r + e) % 2 == 0) {
        const int t[2][4][2] = {{{c, r + 1}, {c, r}, {c + 1, r}, {c, r}}, {{c, r + 1}, {c + 1, r}, {c + 1, r + 1}, {c + 1, r + 1}}};
        std::copy(&t[0][0][0], &t[0][0][0] + 16, &tris[0][0][0]);
      } else {
        const int t[2][4][2] = {{{c, r}, {c + 1, r}, {c + 1, r + 1}, {c, r}}, {{c, r + 1}, {c, r}, {c + 1, r + 1}, {c, r}}};
        std::copy(&t[0][0][0], &t[0][0][0] + 16, &tris[0][0][0]);
      }
      for (const auto& t : tris) {
        const int key = layer(t[3][0], t[3][1]);
        const int l[3] = {layer(t[0][0], t[0][1]), layer(t[1][0], t[1][1]), layer(t[2][0], t[2][1])};
        if (l[0] == key && l[1] == key && l[2] == key) {
          ++opaque[key];
        } else {
          ++blend[key];
          ++opaque[0];
          for (int k : l)
            if (k != key) ++blend[k];
        }
      }
    }
  for (int k = 0; k < 7; ++k) {
    EXPECT_LE(opaque[k], 59 * 59 * 2) << k;
    EXPECT_LE(blend[k], 59 * 59 * 2) << k;
  }
  EXPECT_GT(opaque[0], 0);  // layers do blend into each other
}

// The glyphs, copied from the banner's own table, written into a map the test's way.
const char* const kDigitGlyphs[10] = {"####/#..#/#..#/#..#/####", "..#./..#./..#./..#./..#.", "####/...#/####/#.../####",
                                      "####/#.../####/#.../####", "#.../#.../####/#..#/#..#", "####/#.../####/...#/####",
                                      "####/#..#/####/...#/####", "...#/...#/..#./.#../####", "####/#..#/####/#..#/####",
                                      "####/#.../####/#..#/####"};
const char* const kOctober[3] = {"..#../..#../..#../..#../#####", "####./....#/....#/....#/####.", ".###./#...#/#...#/#...#/.###."};

void Stamp(std::vector<std::int32_t>& cells, const char* rows, int column, int row) {
  int r = 0, c = 0;
  for (const char* p = rows; *p; ++p) {
    if (*p == '/') {
      ++r;
      c = 0;
    } else {
      cells[static_cast<std::size_t>(column + c + (row + r) * 60)] = *p == '#' ? 3 : 9;
      ++c;
    }
  }
}

TEST(GrassMap, planting_3_october_2005_into_an_empty_banner_gives_the_stored_cells) {
  const std::vector<std::int32_t> stored = checker::ReadEgr(WorldFile("453/Data/Grass.egr"), 60);
  std::vector<std::int32_t> planted = stored;
  for (int row = 5; row <= 9; ++row)
    for (int col = 4; col <= 55; ++col) planted[static_cast<std::size_t>(col + row * 60)] = 9;
  Stamp(planted, kDigitGlyphs[0], 51, 5);  // day tens
  Stamp(planted, kDigitGlyphs[3], 46, 5);  // day units
  for (int b = 0; b < 3; ++b) Stamp(planted, kOctober[b], 26 + 6 * b, 5);
  const int year[4] = {2, 0, 0, 5};
  const int yearColumns[4] = {19, 14, 9, 4};
  for (int i = 0; i < 4; ++i) Stamp(planted, kDigitGlyphs[year[i]], yearColumns[i], 5);
  EXPECT_EQ(planted, stored);
  // The lettering is there at all: the 3 of the day has its middle bar at row 7.
  for (int col = 46; col <= 49; ++col) EXPECT_EQ(stored[static_cast<std::size_t>(col + 7 * 60)], 3);
}

TEST(GrassMap, beds_around_the_dial_and_bare_ground_under_the_hands_and_numerals) {
  const std::vector<std::int32_t> cells = checker::ReadEgr(WorldFile("453/Data/Grass.egr"), 60);
  std::set<int> types(cells.begin(), cells.end());
  EXPECT_EQ(types, (std::set<int>{0, 1, 2, 3, 4, 5, 9}));
  const checker::Eld& eld = Terrain();
  const float cosTilt = std::cos(27.4f * kPi / 180);
  int beds = 0;
  for (int k = 0; k < 3600; ++k) {
    const checker::V3 p = eld.points[static_cast<std::size_t>(k)];
    const float along = (p.z - 15) / cosTilt;
    // Tufts stand about 9 units tall: nothing may grow where the hands sweep.
    if (std::sqrt(p.x * p.x + along * along) < 68) {
      EXPECT_EQ(cells[static_cast<std::size_t>(k)], 9) << k;
    }
    for (const Spot& s : kNumerals)
      if (std::fabs(p.x - s.x) < 9 && std::fabs(p.z - s.z) < 11) {
        EXPECT_EQ(cells[static_cast<std::size_t>(k)], 9) << k;
      }
    const float dialAlong = (p.z + 25) / cosTilt;
    if (std::sqrt(p.x * p.x + dialAlong * dialAlong) < 115 && cells[static_cast<std::size_t>(k)] != 9) ++beds;
  }
  EXPECT_GT(beds, 100);  // the dial is mostly flower beds round its numerals
}

TEST(ObjectMap, placements_carry_the_fixed_field_values_and_spread_butterflies) {
  const checker::Emp emp = checker::ReadEmp(WorldFile("453/Data/Map.emp"));
  const checker::Evd evd = checker::ReadEvd(WorldFile("453/Data/Cam_Tracks.evd"));
  ASSERT_EQ(emp.objects.size(), 11u);
  std::set<float> phases;
  std::set<int> routes;
  for (std::size_t i = 0; i < emp.objects.size(); ++i) {
    const auto& o = emp.objects[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(o.fogStart, 0);
    EXPECT_EQ(o.fogEnd, 0);
    EXPECT_EQ(o.maxDistance, -1);
    EXPECT_EQ(o.fixedHeight, 0);
    EXPECT_EQ(o.speed, 1);
    EXPECT_EQ(o.filmable, 0);
    EXPECT_EQ(o.sphereMap, 0);
    if (i >= 2 && i <= 9) {
      EXPECT_EQ(o.model, static_cast<int>(i));
      EXPECT_GE(o.height, 2.35f);
      EXPECT_LE(o.height, 3.1f);
      ASSERT_GE(o.routeTrack, 0);
      ASSERT_LE(o.routeTrack, 4);
      routes.insert(o.routeTrack);
      EXPECT_TRUE(o.startSegment == 0 || o.startSegment == 4 || o.startSegment == 6 || o.startSegment == 8);
      EXPECT_LT(3 * o.startSegment + 3, static_cast<int>(evd.tracks[static_cast<std::size_t>(o.routeTrack)].points.size()));
      EXPECT_GE(o.routeOffset.y, -7);
      EXPECT_LE(o.routeOffset.y, -4);
      EXPECT_GE(o.phase, 0);
      EXPECT_LE(o.phase, 466);
      phases.insert(o.phase);
    } else {
      EXPECT_EQ(o.routeTrack, -1);
    }
  }
  EXPECT_EQ(phases.size(), 8u);  // out of step
  EXPECT_EQ(routes.size(), 5u);
  EXPECT_EQ(emp.objects[0].model, 0);
  EXPECT_EQ(emp.objects[1].model, 1);
  EXPECT_EQ(emp.objects[10].model, 11);
  for (const auto& o : emp.objects) EXPECT_NE(o.model, 10);  // "1.EMD" is loaded, never placed
  // The cube and the house stand on the ground: the bottom of their box is at its height.
  for (int i : {0, 1}) {
    const auto& o = emp.objects[static_cast<std::size_t>(i)];
    EXPECT_NEAR(o.position.y - o.height / 2, HeightAt(Terrain(), o.position.x, o.position.z), 0.6f) << i;
  }
  // The dial lies on the face: its centre is half its thickness above the plane.
  EXPECT_NEAR(emp.objects[10].position.y, FacePlane(emp.objects[10].position.z) + 0.65f / std::cos(27.4f * kPi / 180), 0.05f);
}

checker::V3 Bezier(const std::vector<checker::Evd::Point>& p, std::size_t a, float t) {
  const float u = 1 - t;
  auto f = [&](float checker::V3::*c) {
    return p[a].position.*c * u * u * u + p[a + 1].position.*c * 3 * u * u * t + p[a + 2].position.*c * 3 * u * t * t +
           p[a + 3].position.*c * t * t * t;
  };
  return {f(&checker::V3::x), f(&checker::V3::y), f(&checker::V3::z)};
}

TEST(CameraTracks, routes_loop_and_camera_paths_make_shots_of_15_to_40_seconds) {
  const checker::Evd evd = checker::ReadEvd(WorldFile("453/Data/Cam_Tracks.evd"));
  ASSERT_EQ(evd.tracks.size(), 22u);
  for (std::size_t t = 0; t < 22; ++t) {
    SCOPED_TRACE(t);
    const auto& track = evd.tracks[t];
    const auto& pts = track.points;
    ASSERT_EQ((pts.size() - 1) % 3, 0u);
    EXPECT_EQ(track.third, 0);
    float length = 0;
    float lowest = 1e9f, reach = 0;
    for (std::size_t a = 0; a + 3 < pts.size(); a += 3) {
      checker::V3 prev = pts[a].position;
      for (int k = 1; k <= 150; ++k) {
        const checker::V3 q = Bezier(pts, a, static_cast<float>(k) / 150);
        length += std::sqrt((q.x - prev.x) * (q.x - prev.x) + (q.y - prev.y) * (q.y - prev.y) + (q.z - prev.z) * (q.z - prev.z));
        prev = q;
        if (std::fabs(q.x) < 199 && std::fabs(q.z) < 199) lowest = std::min(lowest, q.y - HeightAt(Terrain(), q.x, q.z));
        reach = std::max({reach, std::fabs(q.x), std::fabs(q.z)});
      }
    }
    EXPECT_GT(lowest, 1.0f);  // never through the ground
    const float speed = pts[0].speed;
    ASSERT_GT(speed, 0.01f);
    const float seconds = length / speed / 10;  // speed is units per 100 ms
    if (t < 5) {
      EXPECT_EQ(track.closed, 1);
      EXPECT_EQ(track.objectPath, 1);
      EXPECT_GE(pts.size(), 28u);  // start segments up to 8
      EXPECT_EQ(pts.front().position.x, pts.back().position.x);
      EXPECT_EQ(pts.front().position.z, pts.back().position.z);
      EXPECT_LT(lowest, 6.0f);  // low over the beds
    } else {
      EXPECT_EQ(track.closed, 0);
      EXPECT_EQ(track.objectPath, 0);
      // Shots fly clear of the tufts and flowers (about 9 tall) and stay over the land, so the
      // view never starts beyond its edge.
      EXPECT_GT(lowest, 9.0f);
      EXPECT_LT(reach, 200.0f);
      EXPECT_GE(seconds, 15.0f);
      EXPECT_LE(seconds, 40.0f);
      // What a shot looks at stays inside the far plane.
      for (std::size_t a = 0; a < pts.size(); a += 3)
        if (pts[a].hasTarget) {
          const float dx = pts[a].target.x - pts[a].position.x, dy = pts[a].target.y - pts[a].position.y,
                      dz = pts[a].target.z - pts[a].position.z;
          EXPECT_LT(std::sqrt(dx * dx + dy * dy + dz * dz), 250.0f);
        }
    }
  }
}

TEST(CameraTracks, fixed_view_tracks_17_to_19_glide_in_front_of_the_clock_and_frame_it) {
  const checker::Evd evd = checker::ReadEvd(WorldFile("453/Data/Cam_Tracks.evd"));
  const float pitches[3] = {-20.12f, -0.97f, -14.87f};
  for (int t = 17; t <= 19; ++t) {
    SCOPED_TRACE(t);
    const auto& pts = evd.tracks[static_cast<std::size_t>(t)].points;
    for (std::size_t a = 0; a + 3 < pts.size(); a += 3)
      for (int k = 0; k <= 20; ++k) {
        const checker::V3 p = Bezier(pts, a, static_cast<float>(k) / 20);
        EXPECT_GT(p.z, 80.0f);  // on the +z side, in front of the 6
        EXPECT_LT(std::fabs(p.x), 110.0f);
        // The fixed view (yaw about 270: towards -z) meets the face inside the dial.
        const float slope = std::tan(pitches[t - 17] * kPi / 180);
        // Walk along the view ray until it reaches the ground.
        float z = p.z, y = p.y;
        while (y > FacePlane(z) && z > -200) {
          z -= 0.5f;
          y += 0.5f * slope;
        }
        EXPECT_GT(z, -140.0f);
        EXPECT_LT(z, 70.0f);
        EXPECT_LT(p.z - z, 250.0f);  // within the far plane
      }
    for (const auto& pt : pts) EXPECT_FALSE(pt.hasTarget);
  }
}

TEST(GrassShader, is_vs_1_1_text_the_platform_assembles) {
  const auto& bytes = WorldFile("453/shaders/grass.vsh");
  const std::string text(bytes.begin(), bytes.end());
  EXPECT_EQ(text.rfind("vs.1.1\n", 0), 0u);
  EXPECT_NE(text.find("oPos"), std::string::npos);
  EXPECT_NE(text.find("oD0"), std::string::npos);
  EXPECT_NE(text.find("oT0"), std::string::npos);
#ifdef HAVE_VS11_ASSEMBLER
  Vs11Assembly out;
  EXPECT_TRUE(AssembleVs11(text, &out)) << out.errors;
  EXPECT_LE(out.instructionSlots, 128);
#endif
}

}  // namespace
