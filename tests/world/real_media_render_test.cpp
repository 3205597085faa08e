// The real media drawn headless on the OpenGL device: a numeral, a hand, the house, a
// butterfly mid-flap and the terrain from above. Each picture must show its object over a
// good share of the frame; the PNGs land in the test output folder to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

#include "support/headless_gl_device.h"
#include "media/media_file.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3d8.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "platform/gfx/gfx_readback.h"
#include "scene/clock_scene.h"
#include "world/emd_model.h"
#include "world/terrain_map.h"

namespace {
constexpr D3DCOLOR kBackground = 0xFF203040;

class RealMediaRender : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OpenHeadlessGlDevice(320, 240, &d3d_, &device_)) {
      GTEST_SKIP() << "no OpenGL on this machine (EGL could not start)";
    }
    ASSERT_NE(device_, nullptr);
    scene_ = std::make_unique<ClockScene>();
    scene_->RestoreDeviceState(device_);
    OpenMediaResource(archive_, kSceneArchiveId);
    ASSERT_NE(archive_.data, nullptr) << "the scene archive is not in this build";
  }
  void TearDown() override {
    CloseHeadlessGlDevice(d3d_, device_);
  }

  bool LoadModel(EmdModel& model, const char* name) {
    MediaFile file(archive_, name);
    if (!file || model.Load(name, file.data(), file.size()) != S_OK) return false;
    model.LoadTextures();
    return true;
  }

  // Looks from `eye` at `at`, draws, presents; the share of pixels that are not background.
  template <typename Draw>
  double Picture(D3DXVECTOR3 eye, D3DXVECTOR3 at, const char* png, Draw draw) {
    D3DXMATRIX view;
    const D3DXVECTOR3 up{0, 1, 0};
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    device_->SetTransform(D3DTS_VIEW, &view);
    device_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBackground, 1.0f, 0);
    device_->BeginScene();
    device_->SetRenderState(D3DRS_ZENABLE, TRUE);
    device_->SetRenderState(D3DRS_LIGHTING, TRUE);
    device_->SetRenderState(D3DRS_AMBIENT, 0xFF606060);
    device_->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    draw();
    device_->EndScene();
    const GfxImage image = PresentAndKeep(device_, png);
    if (image.pixels.empty()) return 0;
    std::size_t covered = 0;
    for (std::uint32_t p : image.pixels) covered += (p & 0xFFFFFF) != (kBackground & 0xFFFFFF);
    return static_cast<double>(covered) / static_cast<double>(image.pixels.size());
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* device_ = nullptr;
  std::unique_ptr<ClockScene> scene_;
  ResourceView archive_;
};

const float kEverywhere[6][4] = {{1, 0, 0, 1e5f}, {-1, 0, 0, 1e5f}, {0, 1, 0, 1e5f},
                                 {0, -1, 0, 1e5f}, {0, 0, 1, 1e5f}, {0, 0, -1, 1e5f}};
}  // namespace

TEST_F(RealMediaRender, numeral_hand_house_and_butterfly) {
  // A hand is long and slim: it covers less of its frame than the solid models.
  const struct { const char* entry; float height; const char* png; double least; } models[] = {
      {"Models\\3.EMD", 3.0f, "model_numeral3.png", 0.05},
      {"Models\\HourArrow.emd", 0.17f, "model_hour_hand.png", 0.008},
      {"Models\\house.EMD", 20.0f, "model_house.png", 0.05},
  };
  for (const auto& m : models) {
    auto model = std::make_unique<EmdModel>();
    ASSERT_TRUE(LoadModel(*model, m.entry)) << m.entry;
    model->FitToHeight(m.height);
    // Frame the model's fitted box from above and in front, where the viewer of the clock
    // stands (+z, looking towards -z).
    const Vec3 size = (model->boundsMax - model->boundsMin) * model->scale.y;
    const float reach = std::fmax(size.x, std::fmax(size.y, size.z));
    const double share = Picture({0, reach * 1.2f, reach * 1.4f}, {0, 0, 0}, m.png,
                                 [&] { model->Render(device_, kEverywhere); });
    EXPECT_GT(share, m.least) << m.entry;
    EXPECT_LT(share, 0.98) << m.entry;
  }

  auto butterfly = std::make_unique<EmdModel>();
  ASSERT_TRUE(LoadModel(*butterfly, "Models\\butterfly.EMD"));
  MediaFile esa(archive_, "Models\\butterfly.ESA");
  ASSERT_TRUE(esa);
  ASSERT_EQ(butterfly->LoadAnimation("butterfly.ESA", esa.data(), esa.size()), S_OK);
  butterfly->FitToHeight(3.0f);
  butterfly->alphaRef = 50;
  butterfly->animationTime = 150;  // mid-flap
  butterfly->Animate(0);
  const double share = Picture({0, 6, 4}, {0, 0, 0}, "model_butterfly.png",
                               [&] { butterfly->Render(device_, kEverywhere); });
  EXPECT_GT(share, 0.02);
}

TEST_F(RealMediaRender, terrain_from_above) {
  MediaFile file(archive_, "Data\\Land.eld");
  ASSERT_TRUE(file);
  auto land = std::make_unique<TerrainMap>();
  ASSERT_EQ(land->Load(device_, "Land.eld", file.data(), file.size()), S_OK);
  land->LoadTextures();
  EXPECT_EQ(land->layerCount, 7);
  device_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  device_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  const double share = Picture({0, 260, 60}, {0, 40, 0}, "terrain_above.png", [&] {
    device_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    device_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    land->Render(device_);
  });
  EXPECT_GT(share, 0.6);
}
