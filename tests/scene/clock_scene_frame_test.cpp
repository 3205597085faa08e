// The frame update with a pinned clock: hands, the look of the hour, the sun, the
// butterflies, the date banner and the view.
#include <cmath>
#include <cstring>
#include <vector>

#include "environment/date_glyphs.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "scene/time_of_day.h"
#include "scene/view_matrix.h"
#include "scene_fixture.h"

namespace {

struct HandCase {
  const char* when;
  float second, minute, hour;
};

TEST_F(SceneFixture, hands_turn_with_the_local_time) {
  LoadAt("2009-03-05 08:00:00");
  const HandCase cases[] = {{"2009-03-05 00:00:00", 0, 0, 0},
                            {"2009-03-05 12:00:00", 0, 0, -360},
                            {"2009-03-05 15:30:45", -270, -180, -105},
                            {"2009-03-05 03:59:59", -354, -354, -119}};
  for (const HandCase& c : cases) {
    At(c.when);
    EXPECT_EQ(Inside(*scene).secondAngle, c.second) << c.when;
    EXPECT_EQ(Inside(*scene).minuteAngle, c.minute) << c.when;
    EXPECT_EQ(Inside(*scene).hourAngle, c.hour) << c.when;
  }
}

TEST(TimeOfDay, sky_sets_blends_and_light_through_the_day) {
  struct Case {
    int hour, minute, set, blend;
    float light;
  };
  const Case cases[] = {{0, 0, 3, 0, 0.3f},     {4, 59, 3, 0, 0.3f},   {5, 0, 3, 0, 0.3f},
                        {5, 59, 3, 125, 0.3f + 0.4f * 59 / 120}, {6, 59, 3, 252, 0.3f + 0.4f * 119 / 120}, {7, 0, 0, 0, 0.7f},
                        {11, 59, 0, 254, 0.7f + 0.299f},           {12, 0, 1, 0, 1.0f},
                        {19, 59, 1, 254, 1.0f},  {20, 0, 2, 0, 1.0f}, {23, 59, 2, 253, 1.0f - 0.7f * 239 / 240}};
  for (const Case& c : cases) {
    const TimeOfDay look = TimeOfDayAt(c.hour, c.minute);
    EXPECT_EQ(look.skySetIndex, c.set) << c.hour << ":" << c.minute;
    EXPECT_EQ(look.skyBlend, c.blend) << c.hour << ":" << c.minute;
    EXPECT_NEAR(look.lightLevel, c.light, 1e-5) << c.hour << ":" << c.minute;
  }
}

TEST_F(SceneFixture, the_sky_blend_and_light_follow_the_clock) {
  // Dawn runs from 5:00 to 6:59: the blend is 125 at 5:59 and 252 at 6:59, the row's last
  // minute, before day's set 0 takes over opaque at 7:00.
  LoadAt("2009-03-05 05:59:00");
  At("2009-03-05 05:59:00");
  EXPECT_EQ(Inside(*scene).skySetIndex, 3);
  EXPECT_EQ(Inside(*scene).skyBlend, 125);
  At("2009-03-05 06:59:00");
  EXPECT_EQ(Inside(*scene).skySetIndex, 3);
  EXPECT_EQ(Inside(*scene).skyBlend, 252);
  At("2009-03-05 07:00:00");
  EXPECT_EQ(Inside(*scene).skySetIndex, 0);
  EXPECT_EQ(Inside(*scene).skyBlend, 0);
  D3DLIGHT8 light{};
  dev.device->GetLight(0, &light);
  EXPECT_FLOAT_EQ(light.Ambient.r, 0.7f);
  EXPECT_FLOAT_EQ(light.Diffuse.g, 0.2f);
}

TEST_F(SceneFixture, the_sun_holds_its_last_place_from_22_and_sets_to_zero_at_23) {
  LoadAt("2009-03-05 21:59:59");
  At("2009-03-05 21:59:59");
  const float a = Inside(*scene).sun.angleA, b = Inside(*scene).sun.angleB;
  EXPECT_NEAR(a, -180.0f, 0.01f);  // -20 - 150 x 57599 / 54000, low in the west
  EXPECT_NEAR(b, 5.84f, 0.01f);
  At("2009-03-05 22:30:00");
  EXPECT_EQ(Inside(*scene).sun.angleA, a);
  EXPECT_EQ(Inside(*scene).sun.angleB, b);
  At("2009-03-05 23:10:00");
  EXPECT_EQ(Inside(*scene).sun.angleA, 0.0f);
  EXPECT_EQ(Inside(*scene).sun.angleB, 0.0f);
  // Light 0 shines along the sun's direction: straight along -x at angles (0, 0).
  D3DLIGHT8 light{};
  dev.device->GetLight(0, &light);
  EXPECT_NEAR(light.Direction.x, -1.0f, 1e-6);
  EXPECT_NEAR(light.Direction.y, 0.0f, 1e-6);
}

TEST(SunAngles, day_and_night_arcs) {
  float a = 0, b = 0;
  ASSERT_TRUE(SunAnglesAt(6, 0, 0, a, b));
  EXPECT_FLOAT_EQ(a, -20.0f);
  EXPECT_NEAR(b, 10.0f, 1e-4);
  ASSERT_TRUE(SunAnglesAt(13, 30, 0, a, b));
  EXPECT_NEAR(a, -95.0f, 1e-4);
  EXPECT_NEAR(b, 30.0f, 1e-4);
  ASSERT_TRUE(SunAnglesAt(0, 0, 0, a, b));
  EXPECT_NEAR(a, -145.0f, 1e-4);
  EXPECT_NEAR(b, 20.0f, 1e-4);
  EXPECT_FALSE(SunAnglesAt(22, 0, 0, a, b));
}

TEST_F(SceneFixture, butterflies_are_out_from_13_to_16_and_in_from_20_to_7) {
  LoadAt("2009-03-05 12:00:00");
  ASSERT_GE(Inside(*scene).objectMap.objectCount, 10) << "the map places the eight butterflies as 2..9";
  for (int hour = 0; hour < 24; ++hour) {
    char when[32];
    std::snprintf(when, sizeof when, "2009-03-05 %02d:30:00", hour);
    At(when);
    int out = 0;
    for (int k = 2; k <= 9; ++k) out += Inside(*scene).objectMap.objects[k].active ? 1 : 0;
    int expected = -1;  // hours the table leaves partly out are not checked
    if (hour >= 13 && hour <= 16) expected = 8;
    if (hour >= 20 || hour <= 7) expected = 0;
    if (hour == 8) expected = 2;
    if (hour == 18) expected = 4;  // 2..5
    if (expected >= 0) {
      EXPECT_EQ(out, expected) << when;
    }
  }
}

// The banner after a planting of day, month and year into the shipped map's rows.
std::vector<std::int32_t> BannerOf(std::vector<std::int32_t> cells, int n, int day, int month,
                                   const char* year) {
  WriteDigitGlyph(cells.data(), n, n, day / 10, kDayTensColumn, kBannerRow);
  WriteDigitGlyph(cells.data(), n, n, day % 10, kDayUnitsColumn, kBannerRow);
  WriteMonthGlyphs(cells.data(), n, n, month);
  for (int i = 0; i < 4; ++i) WriteDigitGlyph(cells.data(), n, n, year[i] - '0', kYearColumns[i], kBannerRow);
  return cells;
}

TEST_F(SceneFixture, new_year_replants_four_glyphs_each_with_its_own_rebuild) {
  LoadAt("2009-12-31 23:59:59");
  At("2009-12-31 23:59:59");
  const int n = Inside(*scene).grassField.columns;
  ASSERT_GT(n, 0);
  EXPECT_EQ(Inside(*scene).grassField.cells, BannerOf(Inside(*scene).grassField.cells, n, 31, 12, "2009"));
  const int builds = Inside(*scene).grassField.buildCount;
  At("2010-01-01 00:00:00");
  // day tens 3 -> 0, month 12 -> 1, year digits 0 -> 1 and 9 -> 0; day units 1 stays.
  EXPECT_EQ(Inside(*scene).grassField.buildCount - builds, 4);
  EXPECT_EQ(Inside(*scene).grassField.cells, BannerOf(Inside(*scene).grassField.cells, n, 1, 1, "2010"));
  EXPECT_STREQ(Inside(*scene).plantedDate, "01/01/10");
  EXPECT_EQ(std::memcmp(Inside(*scene).plantedYear, "2010", 4), 0);
  At("2010-01-01 00:00:01");
  EXPECT_EQ(Inside(*scene).grassField.buildCount - builds, 4) << "an unchanged date replants nothing";
}

TEST(ViewMatrix, look_along_matches_the_look_at_of_the_same_ray) {
  const Vec3 eyes[] = {{0, 0, 0}, {10, 75, -30}, {-120, 5, 200}};
  const float angles[][2] = {{0, 0}, {269.96f, -20.12f}, {45, 30}, {180, -70}};
  for (const Vec3& eye : eyes) {
    for (const auto& yp : angles) {
      const Vec3 f = ForwardFromYawPitch(yp[0], yp[1]);
      const D3DMATRIX mine = LookAlong(eye, f);
      D3DXMATRIX reference;
      const D3DXVECTOR3 e{eye.x, eye.y, eye.z}, at{eye.x + f.x, eye.y + f.y, eye.z + f.z},
          up{0, 1, 0};
      D3DXMatrixLookAtLH(&reference, &e, &at, &up);
      for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
          // The reference loses digits forming eye + forward far from the origin.
          EXPECT_NEAR(mine.m[i][j], reference.m[i][j], i == 3 ? 3e-3 : 2e-4);
    }
  }
  const D3DMATRIX none = LookAlong({1, 2, 3}, {0, 0, 0});
  EXPECT_EQ(none._41, 0.0f);
  EXPECT_EQ(none._11, 1.0f);
}

TEST(ViewMatrix, frustum_planes_keep_what_is_in_view_and_cull_what_is_behind) {
  const D3DMATRIX view = LookAlong({0, 0, 0}, {0, 0, 1});
  const D3DMATRIX projection = SceneProjection();
  D3DXMATRIX vp;
  D3DXMatrixMultiply(&vp, static_cast<const D3DXMATRIX*>(&view),
                     static_cast<const D3DXMATRIX*>(&projection));
  float planes[6][4];
  ExtractFrustumPlanes(vp, planes);
  auto inside = [&](Vec3 p) {
    for (const auto& q : planes)
      if (q[0] * p.x + q[1] * p.y + q[2] * p.z + q[3] < 0) return false;
    return true;
  };
  EXPECT_TRUE(inside({0, 0, 10}));
  EXPECT_TRUE(inside({1, 1, 100}));
  EXPECT_FALSE(inside({0, 0, -10}));
  EXPECT_FALSE(inside({100, 0, 10}));  // far to the right
  EXPECT_FALSE(inside({0, 0, 400}));   // beyond the far plane
  for (const auto& q : planes) EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2], 1.0f, 1e-5);
}

TEST_F(SceneFixture, fixed_views_of_tracks_17_to_19_override_the_direction) {
  LoadAt("2009-03-05 12:00:00");
  for (int track : {17, 18, 19}) {
    FilmOnly(track);
    At("2009-03-05 12:00:01");
    EXPECT_EQ(Inside(*scene).trackSet.currentTrack, track);
    const float yaw[] = {269.96f, 269.57f, 268.95f}, pitch[] = {-20.12f, -0.97f, -14.87f};
    EXPECT_EQ(Inside(*scene).yaw, yaw[track - 17]);
    EXPECT_EQ(Inside(*scene).pitch, pitch[track - 17]);
  }
}

}  // namespace

TEST_F(SceneFixture, the_frame_view_is_the_camera_the_device_was_given_and_no_pass_reads_it_back) {
  LoadAt("2009-03-05 13:30:00");
  // Noon draws the sun and the flare, the night the moon; both the sky, map, clock and grass.
  for (const char* when : {"2009-03-05 13:30:01", "2009-03-05 23:30:00"}) {
    dev.rec.Clear();
    At(when);
    Render();
    for (const RecordedCall& c : dev.rec.calls) {
      if (c.name != "GetTransform") continue;
      EXPECT_NE(c.args[0], static_cast<DWORD>(D3DTS_VIEW)) << when;
      EXPECT_NE(c.args[0], static_cast<DWORD>(D3DTS_PROJECTION)) << when;
    }
    // The fixed-function passes draw through the device's matrices, the others through the
    // record: they must be the same bits, or the pictures would change.
    const FrameView& frame = view;  // what the update handed out
    D3DMATRIX deviceView{}, projection{};
    dev.device->GetTransform(D3DTS_VIEW, &deviceView);
    dev.device->GetTransform(D3DTS_PROJECTION, &projection);
    EXPECT_EQ(std::memcmp(&deviceView, &frame.view, sizeof deviceView), 0) << when;
    EXPECT_EQ(std::memcmp(&projection, &frame.projection, sizeof projection), 0) << when;
    EXPECT_EQ(frame.sceneTime, Inside(*scene).sceneTime) << when;
    EXPECT_EQ(std::memcmp(&frame.eye, &Inside(*scene).eye, sizeof frame.eye), 0) << when;
    // Its planes are the camera's: ahead of the eye is inside, behind it outside.
    const Vec3 forward = ForwardFromYawPitch(Inside(*scene).yaw, Inside(*scene).pitch);
    auto inside = [&](Vec3 p) {
      for (const auto& q : frame.frustumPlanes) {
        if (q[0] * p.x + q[1] * p.y + q[2] * p.z + q[3] < 0) return false;
      }
      return true;
    };
    EXPECT_TRUE(inside(frame.eye + forward * 10.0f)) << when;
    EXPECT_FALSE(inside(frame.eye - forward * 10.0f)) << when;
  }
}
