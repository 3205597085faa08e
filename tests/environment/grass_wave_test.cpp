// The archive's wave program run on the OpenGL device: single tuft vertices are drawn as
// points through it, and the point's pixel gives back where the program put the vertex.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <memory>
#include <vector>

#include "support/flat_land.h"
#include "support/headless_gl_device.h"
#include "environment/grass_field.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "platform/gfx/gfx_readback.h"
#include "world/terrain_map.h"

namespace {
constexpr UINT kSide = 256;
constexpr float kWindow = 4.0f;  // world units across the picture


// What the waves should do to a vertex stored at p (four-times scale) with texture v, in
// world units: the documented program, evaluated on the processor.
D3DXVECTOR3 ExpectedSway(const GrassVertex& p, float time) {
  const float c8[4] = {std::bit_cast<float>(0xBE257EB5u), std::bit_cast<float>(0x3C088865u),
                       std::bit_cast<float>(0xB9500C47u), std::bit_cast<float>(0x3638EF19u)};
  const float c11[4] = {1.4f, 1.4f, 0, 0.25f}, c12[4] = {-0.2f, -0.133f, -0.233f, -0.1f},
              c13[4] = {0.1f, 0.2f, 0.3f, 0.3f}, c14[4] = {-0.006f, -0.012f, 0.024f, 0.048f},
              c15[4] = {-0.003f, -0.006f, -0.012f, -0.048f}, c16[4] = {0.225f, 0.45f, 0.525f, 1.05f};
  D3DXVECTOR3 d{0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    float ph = c14[i] * p.x + c15[i] * p.y + time * c16[i];
    ph -= std::floor(ph);
    const float a = (ph * 1.07f - 0.5f) * 6.2831853f;
    const float w = a + c8[0] * std::pow(a, 3.0f) + c8[1] * std::pow(a, 5.0f) +
                    c8[2] * std::pow(a, 7.0f) + c8[3] * std::pow(a, 9.0f);
    d.x += w * c11[i], d.y += w * c12[i], d.z += w * c13[i];
  }
  const float k = (1 - p.v) * (1 - p.v) * 0.25f;
  return {d.x * k, d.y * k, d.z * k};
}

class GrassWave : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OpenHeadlessGlDevice(kSide, kSide, &d3d_, &d_)) {
      GTEST_SKIP() << "no OpenGL on this machine (EGL could not start)";
    }
    ASSERT_NE(d_, nullptr);

    // One cell of lawn grass on flat ground: 7 tufts.
    MakeFlatLand(land_, 8, 3.0f);
    std::vector<std::uint8_t> bytes(8 * 8 * 4, 9);
    for (std::size_t i = 0; i < bytes.size(); i += 4) bytes[i + 1] = bytes[i + 2] = bytes[i + 3] = 0;
    bytes[(2 + 3 * 8) * 4] = 0;
    grass_ = std::make_unique<GrassField>(land_, random_);
    ASSERT_EQ(grass_->LoadCells(bytes.data(), bytes.size()), S_OK);
    grass_->Build(d_);
    ASSERT_EQ(grass_->grassTextures[0].count, 7);
    ASSERT_NE(grass_->shader, 0u) << "shaders\\grass.vsh did not assemble or translate";
    BYTE* data = nullptr;
    ASSERT_EQ(grass_->vertexBuffer->Lock(0, 7 * 12 * sizeof(GrassVertex), &data, D3DLOCK_READONLY), D3D_OK);
    const auto* v = reinterpret_cast<const GrassVertex*>(data);
    stored_.assign(v, v + 7 * 12);
    grass_->vertexBuffer->Unlock();
  }
  void TearDown() override {
    grass_.reset();
    CloseHeadlessGlDevice(d3d_, d_);
  }

  // Where the program puts buffer vertex `index` at `time`, relative to its resting place
  // (world units, x right and y up as seen along +z); false when no pixel was lit.
  bool Measure(UINT index, float time, D3DXVECTOR3* offset) {
    const GrassVertex& s = stored_[index];
    const D3DXVECTOR3 rest{s.x / 4, s.y / 4, s.z / 4};
    const D3DXVECTOR3 eye{rest.x, rest.y, rest.z - 20}, up{0, 1, 0};
    D3DXMATRIX view, projection;
    D3DXMatrixLookAtLH(&view, &eye, &rest, &up);
    D3DXMatrixOrthoLH(&projection, kWindow, kWindow, 1, 100);
    FrameView frame;  // all-zero planes: nothing culled
    frame.view = view;
    frame.projection = projection;
    frame.sceneTime = time;
    d_->BeginScene();
    grass_->Draw(d_, frame);  // sets the program's constants for this view and time
    d_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d_->SetRenderState(D3DRS_ZENABLE, FALSE);
    d_->SetVertexShader(grass_->shader);
    d_->SetStreamSource(0, grass_->vertexBuffer, sizeof(GrassVertex));
    d_->DrawPrimitive(D3DPT_POINTLIST, index, 1);
    d_->EndScene();
    d_->Present(nullptr, nullptr, 0, nullptr);
    GfxImage image;
    if (ReadPresentedFrame(d_, &image) != D3D_OK) return false;
    double sx = 0, sy = 0, n = 0;
    for (UINT y = 0; y < kSide; ++y) {
      for (UINT x = 0; x < kSide; ++x) {
        if ((image.At(x, y) & 0xFFFFFF) != 0) sx += x, sy += y, n += 1;
      }
    }
    if (n == 0) return false;
    const float px = kWindow / kSide;
    *offset = {static_cast<float>((sx / n + 0.5) * px - kWindow / 2),
               static_cast<float>(kWindow / 2 - (sy / n + 0.5) * px), 0};
    return true;
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* d_ = nullptr;
  TerrainMap land_;
  SceneRandom random_;
  std::unique_ptr<GrassField> grass_;
  std::vector<GrassVertex> stored_;
};
}  // namespace

TEST_F(GrassWave, roots_stay_where_they_stand_while_the_tops_follow_the_waves) {
  const float px = kWindow / kSide;
  const float times[2] = {0.0f, 1.7f};
  for (UINT tuft = 0; tuft < 2; ++tuft) {
    for (UINT k = 0; k < 12; ++k) {
      const UINT index = tuft * 12 + k;
      const GrassVertex& s = stored_[index];
      D3DXVECTOR3 at[2];
      for (int t = 0; t < 2; ++t) ASSERT_TRUE(Measure(index, times[t], &at[t])) << index << " at " << times[t];
      if (s.v == 1.0f) {
        // A root: the same pixel at any time, on its resting place.
        EXPECT_EQ(at[0].x, at[1].x) << index;
        EXPECT_EQ(at[0].y, at[1].y) << index;
        EXPECT_LE(std::fabs(at[0].x), px) << index;
        EXPECT_LE(std::fabs(at[0].y), px) << index;
        continue;
      }
      // A top: where the waves put it, and somewhere else a moment later.
      for (int t = 0; t < 2; ++t) {
        const D3DXVECTOR3 want = ExpectedSway(s, times[t]);
        EXPECT_NEAR(at[t].x, want.x, 1.5f * px) << index << " at " << times[t];
        EXPECT_NEAR(at[t].y, want.y, 1.5f * px) << index << " at " << times[t];
      }
      EXPECT_GT(std::hypot(at[1].x - at[0].x, at[1].y - at[0].y), 4 * px) << index;
    }
  }
  // At time 0 the phases already depend on the place: two tufts' tops lean differently.
  D3DXVECTOR3 first, second;
  ASSERT_TRUE(Measure(2, 0.0f, &first));
  ASSERT_TRUE(Measure(12 + 2, 0.0f, &second));
  EXPECT_GT(std::hypot(first.x - second.x, first.y - second.y), 2 * px);
}
