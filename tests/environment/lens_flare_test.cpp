#include "environment/lens_flare.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "support/recording_device.h"

namespace {
struct Quad {
  float cx, cy, height;  // fractions of the 640 x 480 viewport
};

// The quad as last written: its centre and height.
Quad LastQuad(LensFlare& flare) {
  BYTE* bytes = nullptr;
  EXPECT_EQ(flare.quad->Lock(0, 0, &bytes, 0), D3D_OK);
  const auto* v = reinterpret_cast<const ScreenVertex*>(bytes);
  const Quad q{(v[0].x + v[2].x) / 2 / 640, (v[0].y + v[1].y) / 2 / 480, (v[0].y - v[1].y) / 480};
  flare.quad->Unlock();
  return q;
}

class Flare : public ::testing::Test {
 protected:
  void SetUp() override {
    flare = std::make_unique<LensFlare>();
    flare->CreateQuad(dev.device);
    ASSERT_NE(flare->quad, nullptr);
    flare->LoadTextures();  // the values and the element table
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.7679449f, 4.0f / 3.0f, 0.05f, 300.0f);
    frame.projection = projection;
  }
  // Looks from the origin (any place: the view's translation is dropped) along a yaw.
  void LookAlong(float yawDegrees) {
    const float r = yawDegrees * 0.017453292f;
    D3DXVECTOR3 eye{40, 10, -30}, at{40 + std::cos(r), 10, -30 + std::sin(r)}, up{0, 1, 0};
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    frame.view = view;
  }
  RecordingDevice dev;
  FrameView frame;
  std::unique_ptr<LensFlare> flare;
};
}  // namespace

TEST_F(Flare, a_sun_on_the_axis_glows_1_1_heights_tall_and_the_flare_collapses_on_the_centre) {
  flare->angleA = 40, flare->angleB = 0;
  LookAlong(40);
  dev.rec.Clear();
  flare->DrawSprite(dev.device, frame, 1.0f, false);
  ASSERT_EQ(dev.rec.Count("DrawPrimitive"), 1u);
  const Quad glow = LastQuad(*flare);
  EXPECT_NEAR(glow.cx, 0.5f, 1e-4f);
  EXPECT_NEAR(glow.cy, 0.5f, 1e-4f);
  EXPECT_NEAR(glow.height, 1.1f, 1e-3f);
  flare->DrawFlare(dev.device, frame, 1.0f);
  const Quad last = LastQuad(*flare);  // element 5
  EXPECT_NEAR(last.cx, 0.5f, 1e-4f);
  EXPECT_NEAR(last.cy, 0.5f, 1e-4f);
  EXPECT_NEAR(last.height, 0.15f, 1e-4f);
}

TEST_F(Flare, nothing_beyond_32_degrees_off_the_axis_or_behind_the_camera) {
  flare->angleB = 0;
  LookAlong(90);  // along +z
  const struct { float angleA; unsigned draws; } cases[] = {
      {90 - 31.99f, 1}, {90 - 32.1f, 0}, {90 + 31.99f, 1}, {270, 0}};
  for (const auto& c : cases) {
    flare->angleA = c.angleA;
    dev.rec.Clear();
    flare->DrawSprite(dev.device, frame, 1.0f, false);
    EXPECT_EQ(dev.rec.Count("DrawPrimitive"), c.draws) << c.angleA;
    dev.rec.Clear();
    flare->DrawSprite(dev.device, frame, 1.0f, true);  // the moon follows the same rule
    EXPECT_EQ(dev.rec.Count("DrawPrimitive"), c.draws) << c.angleA;
  }
}

TEST_F(Flare, the_last_element_mirrors_the_sun_through_the_centre) {
  flare->angleA = 90, flare->angleB = 0;
  LookAlong(100);  // the sun a little off to one side, at the centre's height
  flare->DrawSprite(dev.device, frame, 1.0f, false);
  const Quad sun = LastQuad(*flare);
  ASSERT_GT(std::fabs(sun.cx - 0.5f), 0.05f);
  EXPECT_NEAR(sun.cy, 0.5f, 1e-4f);
  dev.rec.Clear();
  flare->DrawFlare(dev.device, frame, 1.0f);
  EXPECT_EQ(dev.rec.Count("DrawPrimitive"), 7u);  // the glow and six elements
  const Quad last = LastQuad(*flare);
  EXPECT_NEAR(last.cx - 0.5f, -0.95f * (sun.cx - 0.5f), 1e-4f);
  EXPECT_NEAR(last.cy, 0.5f, 1e-4f);

  flare->DrawSprite(dev.device, frame, 1.0f, true);
  EXPECT_NEAR(LastQuad(*flare).height, 0.1f, 1e-4f);  // the moon's size
}
