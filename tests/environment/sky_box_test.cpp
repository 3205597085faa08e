#include "support/headless_gl_device.h"
#include "environment/sky_box.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "platform/gfx/gfx_readback.h"
#include "scene/clock_scene.h"
#include "support/recording_device.h"
#include "world/terrain_map.h"

TEST(SkyBox, geometry_alpha_and_a_set_drawn_face_by_face_around_the_camera) {
  RecordingDevice dev;
  auto sky = std::make_unique<SkyBox>();
  EXPECT_STREQ(sky->sets[1][2].first, "Texture/SkyBox/day34_2.jpg");  // day swaps its sides
  EXPECT_EQ(sky->sets[3][4].index, -1);
  sky->BuildGeometry(dev.device);
  sky->SetAlpha(128);
  const auto* v = static_cast<const LitVertex*>(g_vertexBuffers.LockVertices(sky->vertexSlot));
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v[0].x, -1000);
  EXPECT_FLOAT_EQ(v[0].y, -750);
  EXPECT_FLOAT_EQ(v[0].u, 0.9975f);
  EXPECT_FLOAT_EQ(v[24].y, 750);
  EXPECT_FLOAT_EQ(v[35].z, 1000);
  for (int i = 0; i < 36; ++i) EXPECT_EQ(v[i].color, 0x80FFFFFFu) << i;
  g_vertexBuffers.UnlockVertices(sky->vertexSlot);

  D3DXMATRIX view;
  D3DXMatrixTranslation(&view, 10, 20, 30);
  FrameView frame;
  frame.view = view;
  dev.rec.Clear();
  sky->DrawSet(dev.device, 3, frame);
  ASSERT_EQ(dev.rec.Count("DrawPrimitive"), 6u);
  int face = 0;
  std::vector<const RecordedCall*> views;
  for (const RecordedCall& c : dev.rec.calls) {
    if (c.name == "DrawPrimitive") {
      EXPECT_EQ(c.args[1], static_cast<DWORD>(6 * face++));
    }
    if (c.name == "SetTransform" && c.args[0] == D3DTS_VIEW) views.push_back(&c);
  }
  ASSERT_EQ(views.size(), 2u);
  // Matrix arguments follow the state: _41 is the 13th of the 16 values.
  EXPECT_EQ(views[0]->args[1 + 12], 0u);            // drawn without the translation...
  EXPECT_EQ(views[1]->args[1 + 12], FloatBits(10));  // ...which is put back afterwards

  // Every corner stays inside the far plane of the scene's projection, where a renderer that
  // clips there (Direct3D itself) still draws it, and keeps its direction from the eye.
  D3DXMATRIX drawnView;
  for (std::size_t i = 0; i < 16; ++i) drawnView.m[i / 4][i % 4] = BitsFloat(views[0]->args[1 + i]);
  const D3DMATRIX projection = SceneProjection();
  const float farDistance = projection._43 / (1.0f - projection._33);
  EXPECT_NEAR(farDistance, 300.0f, 0.5f);  // float rounding of the projection
  v = static_cast<const LitVertex*>(g_vertexBuffers.LockVertices(sky->vertexSlot));
  ASSERT_NE(v, nullptr);
  for (int i = 0; i < 36; ++i) {
    const D3DXVECTOR3 corner(v[i].x, v[i].y, v[i].z);
    D3DXVECTOR3 eye;
    D3DXVec3TransformCoord(&eye, &corner, &drawnView);
    const float eyeLength = D3DXVec3Length(&eye);
    const float cornerLength = D3DXVec3Length(&corner);
    EXPECT_LT(eyeLength, farDistance) << i;
    EXPECT_NEAR(eye.x / eyeLength, corner.x / cornerLength, 1e-5f) << i;
    EXPECT_NEAR(eye.y / eyeLength, corner.y / cornerLength, 1e-5f) << i;
    EXPECT_NEAR(eye.z / eyeLength, corner.z / cornerLength, 1e-5f) << i;
  }
  g_vertexBuffers.UnlockVertices(sky->vertexSlot);

  dev.rec.Clear();
  sky->DrawSet(dev.device, 4, frame);
  sky->DrawSet(dev.device, -1, frame);
  EXPECT_EQ(dev.rec.Count("DrawPrimitive"), 0u);
}

namespace {
class SkyPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OpenHeadlessGlDevice(160, 120, &d3d_, &d_)) {
      GTEST_SKIP() << "no OpenGL on this machine (EGL could not start)";
    }
    ASSERT_NE(d_, nullptr);
    sky_ = std::make_unique<SkyBox>();
    sky_->BuildGeometry(d_);
    sky_->LoadTextures();
    // The scene's projection: far plane 300, far nearer than the box.
    D3DXMATRIX projection;
    D3DXMatrixPerspectiveFovLH(&projection, 0.7679449f, 4.0f / 3.0f, 0.05f, 300.0f);
    d_->SetTransform(D3DTS_PROJECTION, &projection);
  }
  void TearDown() override {
    sky_.reset();
    CloseHeadlessGlDevice(d3d_, d_);
  }

  // The sky as the scene draws it: set `set` opaque, the next over it with `blend`.
  GfxImage Draw(D3DXVECTOR3 eye, D3DXVECTOR3 direction, int set, int blend, const char* png) {
    D3DXMATRIX view;
    const D3DXVECTOR3 at = eye + direction, up{0, 1, 0};
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    FrameView frame;
    frame.view = view;
    d_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFF00FF, 1.0f, 0);
    d_->BeginScene();
    d_->SetRenderState(D3DRS_LIGHTING, FALSE);
    d_->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d_->SetRenderState(D3DRS_ZENABLE, FALSE);
    d_->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    d_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    sky_->SetAlpha(255 - blend);
    sky_->DrawSet(d_, set, frame);
    d_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    sky_->SetAlpha(blend);
    sky_->DrawSet(d_, (set + 1) % 4, frame);
    d_->EndScene();
    return PresentAndKeep(d_, png);
  }

  static int MaxDifference(const GfxImage& a, const GfxImage& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.pixels.size() && i < b.pixels.size(); ++i) {
      for (int shift : {16, 8, 0}) {
        const int d = static_cast<int>((a.pixels[i] >> shift) & 0xFF) -
                      static_cast<int>((b.pixels[i] >> shift) & 0xFF);
        worst = std::max(worst, std::abs(d));
      }
    }
    return worst;
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* d_ = nullptr;
  std::unique_ptr<SkyBox> sky_;
};
}  // namespace

TEST_F(SkyPicture, blend_0_and_255_show_one_set_and_the_camera_position_changes_nothing) {
  const D3DXVECTOR3 towardsClock{0, 0.2f, -1};
  const GfxImage night = Draw({0, 0, 0}, towardsClock, 3, 0, "sky_night.png");
  const GfxImage nightThenDawn = Draw({0, 0, 0}, towardsClock, 2, 255, "sky_dusk_to_night.png");
  EXPECT_LE(MaxDifference(night, nightThenDawn), 2);  // 255: only the following set
  const GfxImage dawn = Draw({0, 0, 0}, towardsClock, 0, 0, "sky_dawn.png");
  EXPECT_GT(MaxDifference(night, dawn), 40);
  const GfxImage half = Draw({0, 0, 0}, towardsClock, 3, 128, "sky_night_to_dawn.png");
  EXPECT_GT(MaxDifference(half, night), 10);
  EXPECT_GT(MaxDifference(half, dawn), 10);
  // Set 3 is followed by set 0: blend 255 from night is dawn.
  EXPECT_LE(MaxDifference(Draw({0, 0, 0}, towardsClock, 3, 255, "sky_night_255.png"), dawn), 2);
  // Anywhere in the garden the same direction shows the same sky; none of it is cut away.
  const GfxImage moved = Draw({150, 60, -120}, towardsClock, 0, 0, "sky_dawn_moved.png");
  EXPECT_LE(MaxDifference(dawn, moved), 2);
  for (std::uint32_t p : dawn.pixels) ASSERT_NE(p & 0xFFFFFF, 0xFF00FFu) << "the clear colour shows";
  const GfxImage day = Draw({0, 0, 0}, {1, 0.3f, 0.2f}, 1, 0, "sky_day.png");
  EXPECT_GT(MaxDifference(day, dawn), 20);
}
