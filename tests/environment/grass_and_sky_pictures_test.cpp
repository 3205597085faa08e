// Pictures of the environment drawn headless on the OpenGL device with the real media: a patch
// of waving grass at two moments, the date banner seen from above over the terrain, the sun
// with its flare near the centre of view, and the moon. Each is checked on its pixels; the
// PNGs land in the test output folder to be looked at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/flat_land.h"
#include "support/headless_gl_device.h"
#include "environment/date_glyphs.h"
#include "environment/grass_field.h"
#include "environment/lens_flare.h"
#include "media/media_file.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "platform/gfx/gfx_readback.h"
#include "world/terrain_map.h"

namespace {
int Channel(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }
int Brightness(D3DCOLOR c) { return Channel(c, 16) + Channel(c, 8) + Channel(c, 0); }
int Difference(D3DCOLOR a, D3DCOLOR b) {
  int worst = 0;
  for (int shift : {16, 8, 0}) worst = std::max(worst, std::abs(Channel(a, shift) - Channel(b, shift)));
  return worst;
}

class EnvironmentPicture : public ::testing::Test {
 protected:
  void Open(UINT width, UINT height) {
    if (!OpenHeadlessGlDevice(width, height, &d3d_, &d_)) {
      GTEST_SKIP() << "no OpenGL on this machine (EGL could not start)";
    }
    ASSERT_NE(d_, nullptr);
    OpenMediaResource(archive_, kSceneArchiveId);
    ASSERT_NE(archive_.data, nullptr) << "the scene archive is not in this build";
    // The shell's comparison for alpha tests and a plain texture stage.
    d_->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
    d_->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d_->SetRenderState(D3DRS_LIGHTING, FALSE);
    d_->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d_->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d_->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
    d_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d_->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    d_->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d_->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
  }
  void TearDown() override {
    grass_.reset();
    land_.reset();
    flare_.reset();
    CloseHeadlessGlDevice(d3d_, d_);
  }

  void LoadGrassTextures() {
    for (int k = 0; k < GrassField::kTypes; ++k) {
      char name[16], entry[32];
      std::snprintf(name, sizeof name, "grass0%i.tga", k);
      std::snprintf(entry, sizeof entry, "Texture\\%s", name);
      MediaFile file(archive_, entry);
      ASSERT_TRUE(file) << entry;
      grass_->grassTextures[k].texture = g_textureTable.LoadFromMemory(file.data(), file.size(), name, "Texture\\");
      ASSERT_GE(grass_->grassTextures[k].texture.index, 0) << entry;
    }
  }

  template <typename Draw>
  GfxImage Picture(D3DCOLOR background, const char* png, Draw draw) {
    d_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, background, 1.0f, 0);
    d_->BeginScene();
    draw();
    d_->EndScene();
    return PresentAndKeep(d_, png);
  }

  void Look(D3DXVECTOR3 eye, D3DXVECTOR3 at) {
    D3DXMATRIX view;
    const D3DXVECTOR3 up{0, 1, 0};
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    d_->SetTransform(D3DTS_VIEW, &view);  // the terrain draws through the device's view
    frame_.view = view;
  }

  // The frame the passes draw through: the last Look, the last projection, nothing culled.
  FrameView Frame(float sceneTime = 0) const {
    FrameView frame = frame_;
    frame.sceneTime = sceneTime;
    return frame;
  }

  void Project(const D3DXMATRIX& projection) {
    d_->SetTransform(D3DTS_PROJECTION, &projection);
    frame_.projection = projection;
  }

  // Screen position (pixels) of a world point under the current view and projection.
  D3DXVECTOR3 OnScreen(D3DXVECTOR3 p, UINT width, UINT height) {
    D3DXMATRIX view, projection, both;
    d_->GetTransform(D3DTS_VIEW, &view);
    d_->GetTransform(D3DTS_PROJECTION, &projection);
    D3DXMatrixMultiply(&both, &view, &projection);
    D3DXVECTOR4 c;
    D3DXVec3Transform(&c, &p, &both);
    return {(c.x / c.w + 1) * 0.5f * static_cast<float>(width),
            (1 - c.y / c.w) * 0.5f * static_cast<float>(height), c.z / c.w};
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* d_ = nullptr;
  ResourceView archive_;
  SceneRandom random_;
  std::unique_ptr<TerrainMap> land_;
  std::unique_ptr<GrassField> grass_;
  std::unique_ptr<LensFlare> flare_;
  FrameView frame_;
};

}  // namespace

TEST_F(EnvironmentPicture, waving_grass_moves_at_the_tops_and_not_at_the_roots) {
  constexpr UINT kW = 480, kH = 180;
  Open(kW, kH);
  if (IsSkipped() || HasFatalFailure()) return;
  // A bed of all six kinds on flat ground, seen from the side without perspective so that
  // every root stands on one picture row.
  land_ = std::make_unique<TerrainMap>();
  MakeFlatLand(*land_, 12, 0.0f);
  grass_ = std::make_unique<GrassField>(*land_, random_);
  std::vector<std::uint8_t> bytes(12 * 12 * 4, 0);
  for (int row = 0; row < 12; ++row) {
    for (int col = 0; col < 12; ++col) {
      const bool bed = col >= 3 && col <= 8 && row >= 4 && row <= 7;
      bytes[static_cast<std::size_t>(col + row * 12) * 4] = static_cast<std::uint8_t>(bed ? col - 3 : 9);
    }
  }
  ASSERT_EQ(grass_->LoadCells(bytes.data(), bytes.size()), S_OK);
  LoadGrassTextures();
  if (HasFatalFailure()) return;
  grass_->Build(d_);
  ASSERT_NE(grass_->shader, 0u);

  constexpr float kUnitsAcross = 56, kUnitsUp = 21, kCentreY = 9;
  D3DXMATRIX projection;
  D3DXMatrixOrthoLH(&projection, kUnitsAcross, kUnitsUp, 1, 200);
  Project(projection);
  Look({3.5f, kCentreY, 80}, {3.5f, kCentreY, 0});
  auto draw = [&](float time) {
    d_->SetRenderState(D3DRS_ZENABLE, TRUE);
    d_->SetRenderState(D3DRS_ZWRITEENABLE, TRUE);
    grass_->Draw(d_, Frame(time));
  };
  constexpr D3DCOLOR kSky = 0xFF6080B0;
  const GfxImage still = Picture(kSky, "grass_wave_0s.png", [&] { draw(0.0f); });
  const GfxImage later = Picture(kSky, "grass_wave_1_7s.png", [&] { draw(1.7f); });

  // Rows by height above the ground (0.075 units up); tufts are about 7.9 to 10.1 tall.
  // Inside a quad the sway is spread linearly from the still roots to the tops, so a row
  // at a tenth of the height already shifts by a tenth of the tops' way: the roots' band
  // is the quarter unit above the ground.
  const float unitsPerRow = kUnitsUp / kH;
  auto rowAt = [&](float height) {
    return static_cast<int>((kCentreY - 0.075f - height) / unitsPerRow + kH / 2.0f);
  };
  struct Band { float from, to; std::size_t covered = 0, changed = 0; };
  Band roots{0.0f, 0.25f}, tops{5.0f, 8.0f};
  for (Band* b : {&roots, &tops}) {
    for (int y = rowAt(b->to); y <= rowAt(b->from); ++y) {
      for (UINT x = 0; x < kW; ++x) {
        const D3DCOLOR a = still.At(x, static_cast<UINT>(y)), c = later.At(x, static_cast<UINT>(y));
        b->covered += Difference(a, kSky) > 8 || Difference(c, kSky) > 8;
        b->changed += Difference(a, c) > 24;
      }
    }
  }
  ASSERT_GT(roots.covered, 300u) << "no grass stands on the ground";
  ASSERT_GT(tops.covered, 500u) << "no grass reaches up to the tops";
  EXPECT_LT(static_cast<double>(roots.changed), 0.03 * static_cast<double>(roots.covered));
  EXPECT_GT(static_cast<double>(tops.changed), 0.2 * static_cast<double>(tops.covered));
}

TEST_F(EnvironmentPicture, the_date_banner_seen_from_above_is_written_in_golden_flowers) {
  constexpr UINT kW = 960, kH = 400;
  Open(kW, kH);
  if (IsSkipped() || HasFatalFailure()) return;
  MediaFile landFile(archive_, "Data/Land.eld"), mapFile(archive_, "Data/grass.egr");
  ASSERT_TRUE(landFile && mapFile);
  land_ = std::make_unique<TerrainMap>();
  ASSERT_EQ(land_->Load(d_, "Data/Land.eld", landFile.data(), landFile.size()), S_OK);
  land_->LoadTextures();
  grass_ = std::make_unique<GrassField>(*land_, random_);
  ASSERT_EQ(grass_->LoadCells(mapFile.data(), mapFile.size()), S_OK);
  // 28 December 2026, where the scene plants a date.
  grass_->PlantMonth(d_, 12, true);
  grass_->PlantDigit(d_, 2, kDayTensColumn, kBannerRow, true);
  grass_->PlantDigit(d_, 8, kDayUnitsColumn, kBannerRow, true);
  const int year[4] = {2, 0, 2, 6};
  for (int i = 0; i < 4; ++i) grass_->PlantDigit(d_, year[i], kYearColumns[i], kBannerRow, true);
  LoadGrassTextures();
  if (HasFatalFailure()) return;
  grass_->Build(d_);
  ASSERT_NE(grass_->shader, 0u);

  // Above the banner and on the +z side, from where the lettering reads upright.
  const Vec3 mid = land_->Point(30, 7).position;
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 0.6f, static_cast<float>(kW) / kH, 1.0f, 1000.0f);
  Project(projection);
  Look({0, mid.y + 190, mid.z + 190}, {0, mid.y, mid.z});
  D3DLIGHT8 light{};
  light.Type = D3DLIGHT_DIRECTIONAL;
  light.Diffuse = light.Ambient = {0.95f, 0.95f, 0.95f, 0};
  light.Direction = {-0.5f, -0.7f, -0.5f};
  d_->SetLight(0, &light);
  D3DMATERIAL8 material{};
  material.Diffuse = material.Ambient = {0.95f, 0.95f, 0.95f, 1.0f};
  d_->SetMaterial(&material);
  d_->SetRenderState(D3DRS_AMBIENT, 0xFF505050);
  auto terrain = [&] {
    d_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
    d_->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG2);
    d_->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
    land_->Render(d_);
  };
  constexpr D3DCOLOR kSky = 0xFF6080B0;
  const GfxImage bare = Picture(kSky, "grass_banner_terrain_only.png", terrain);
  const GfxImage banner = Picture(kSky, "grass_banner_from_above.png", [&] {
    terrain();
    grass_->Draw(d_, Frame());
  });

  // Around the middle of each banner cell's tufts, how much of the picture is golden petals
  // (a clear yellow: red and green high, little blue) that the bare terrain does not show.
  auto petalShare = [&](int col, int row) {
    const Vec3 p = land_->Point(col, row).position;
    const D3DXVECTOR3 s = OnScreen({p.x + 3.4f, p.y + 3.0f, p.z + 3.4f}, kW, kH);
    int petals = 0, all = 0;
    for (int dy = -3; dy <= 3; ++dy) {
      for (int dx = -3; dx <= 3; ++dx) {
        const int x = static_cast<int>(s.x) + dx, y = static_cast<int>(s.y) + dy;
        if (x < 0 || y < 0 || x >= static_cast<int>(kW) || y >= static_cast<int>(kH)) continue;
        const D3DCOLOR c = banner.At(static_cast<UINT>(x), static_cast<UINT>(y));
        const int r = Channel(c, 16), g = Channel(c, 8), b = Channel(c, 0);
        const bool golden = r >= 140 && g >= 100 && 2 * b < r;
        const bool petal = golden && Difference(c, bare.At(static_cast<UINT>(x), static_cast<UINT>(y))) > 40;
        petals += petal;
        ++all;
      }
    }
    return all > 0 ? static_cast<double>(petals) / all : 0.0;
  };
  double letters = 0, ground = 0;
  int letterCells = 0, groundCells = 0;
  for (int row = kBannerRow; row < kBannerRow + 5; ++row) {
    for (int col = 4; col <= 55; ++col) {
      const std::int32_t t = grass_->cells[static_cast<std::size_t>(col + row * 60)];
      ASSERT_TRUE(t == kLetteringCell || t == kBannerCell) << col << "," << row;
      if (t == kLetteringCell) letters += petalShare(col, row), ++letterCells;
      else ground += petalShare(col, row), ++groundCells;
    }
  }
  ASSERT_GT(letterCells, 50);
  ASSERT_GT(groundCells, 50);
  letters /= letterCells;
  ground /= groundCells;
  EXPECT_GT(letters, 0.15) << "few golden petals over the lettering";
  EXPECT_GT(letters, 3 * ground) << "lettering " << letters << ", ground " << ground;
}

TEST_F(EnvironmentPicture, the_sun_glows_near_the_centre_and_its_flare_crosses_the_view) {
  constexpr UINT kW = 320, kH = 240;
  Open(kW, kH);
  if (IsSkipped() || HasFatalFailure()) return;
  flare_ = std::make_unique<LensFlare>();
  flare_->CreateQuad(d_);
  flare_->LoadTextures();
  flare_->angleA = 60, flare_->angleB = 20, flare_->distance = 100;
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 0.7679449f, 4.0f / 3.0f, 0.05f, 300.0f);
  Project(projection);
  // Looking 6 degrees to the left of the sun and a little below it.
  const float yaw = (60 + 6) * 0.017453292f, pitch = 17 * 0.017453292f;
  Look({0, 0, 0}, {std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch)});
  const float sr = 60 * 0.017453292f, se = 20 * 0.017453292f;
  const D3DXVECTOR3 sun = OnScreen({std::cos(sr) * std::cos(se), std::sin(se), std::sin(sr) * std::cos(se)}, kW, kH);
  ASSERT_GT(std::fabs(sun.x - kW / 2.0f), 15.0f);  // off the centre, inside the view
  ASSERT_LT(std::fabs(sun.x - kW / 2.0f), kW / 3.0f);

  auto additive = [&] {
    d_->SetRenderState(D3DRS_ZENABLE, FALSE);
    d_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
  };
  constexpr D3DCOLOR kSky = 0xFF203858;
  const GfxImage glow = Picture(kSky, "sun_glow.png", [&] {
    additive();
    flare_->DrawSprite(d_, Frame(), 1.0f, false);
  });
  const GfxImage flared = Picture(kSky, "sun_with_flare.png", [&] {
    additive();
    flare_->DrawSprite(d_, Frame(), 1.0f, false);
    flare_->DrawFlare(d_, Frame(), 1.0f);
  });

  // The glow: bright and warm (the sun's colour is 230, 180, 55) where the sun stands.
  const D3DCOLOR at = glow.At(static_cast<UINT>(sun.x), static_cast<UINT>(sun.y));
  EXPECT_GT(Brightness(at), Brightness(kSky) + 200);
  EXPECT_GT(Channel(at, 16), Channel(at, 0));
  // The flare adds light along the line from the sun through the centre, beyond it too.
  auto added = [&](float position) {
    const float cx = kW / 2.0f - (sun.x - kW / 2.0f) * position;
    const float cy = kH / 2.0f - (sun.y - kH / 2.0f) * position;
    long sum = 0;
    for (int dy = -4; dy <= 4; ++dy) {
      for (int dx = -4; dx <= 4; ++dx) {
        const auto x = static_cast<UINT>(cx + static_cast<float>(dx)), y = static_cast<UINT>(cy + static_cast<float>(dy));
        sum += Brightness(flared.At(x, y)) - Brightness(glow.At(x, y));
      }
    }
    return static_cast<double>(sum) / 81.0;
  };
  EXPECT_GT(added(0.95f), 15.0) << "element 5, past the centre";
  EXPECT_GT(added(0.05f), 15.0) << "element 2, at the centre";
  // Far from the axis the flare adds nothing.
  const float far = sun.y < kH / 2.0f ? kH - 6.0f : 6.0f;
  EXPECT_EQ(Brightness(flared.At(6, static_cast<UINT>(far))), Brightness(glow.At(6, static_cast<UINT>(far))));
}

TEST_F(EnvironmentPicture, the_moon_is_a_round_sprite_over_the_night_sky) {
  constexpr UINT kW = 320, kH = 240;
  Open(kW, kH);
  if (IsSkipped() || HasFatalFailure()) return;
  flare_ = std::make_unique<LensFlare>();
  flare_->CreateQuad(d_);
  flare_->LoadTextures();
  flare_->angleA = -28, flare_->angleB = 25, flare_->distance = 100;
  D3DXMATRIX projection;
  D3DXMatrixPerspectiveFovLH(&projection, 0.7679449f, 4.0f / 3.0f, 0.05f, 300.0f);
  Project(projection);
  const float a = -28 * 0.017453292f, b = 25 * 0.017453292f;
  const D3DXVECTOR3 direction{std::cos(a) * std::cos(b), std::sin(b), std::sin(a) * std::cos(b)};
  Look({0, 0, 0}, direction);
  constexpr D3DCOLOR kNight = 0xFF080C20;
  const GfxImage night = Picture(kNight, "moon.png", [&] {
    d_->SetRenderState(D3DRS_ZENABLE, FALSE);
    d_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d_->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d_->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d_->SetRenderState(D3DRS_ALPHATESTENABLE, TRUE);
    d_->SetRenderState(D3DRS_ALPHAREF, 0);
    flare_->DrawSprite(d_, Frame(), 1.0f, true);
  });
  // On the axis: a sprite 0.1 of the height (24 pixels), 0.75 as wide (24 pixels at 4:3),
  // at the centre.
  const UINT cx = kW / 2, cy = kH / 2;
  EXPECT_GT(Brightness(night.At(cx, cy)), Brightness(kNight) + 240);
  // Its corners are transparent: the sky shows there, and everywhere off the sprite.
  const UINT halfW = 12, halfH = 12;
  for (auto [x, y] : {std::pair{cx - halfW + 1, cy - halfH + 1}, {cx + halfW - 2, cy - halfH + 1},
                      {cx - halfW + 1, cy + halfH - 2}, {cx + halfW - 2, cy + halfH - 2}}) {
    EXPECT_LE(Difference(night.At(x, y), kNight), 6) << x << "," << y;
  }
  std::size_t lit = 0;
  for (D3DCOLOR p : night.pixels) lit += Difference(p, kNight) > 30;
  EXPECT_GT(lit, 250u);                // a disc of about 22 pixels across...
  EXPECT_LT(lit, 4u * halfW * halfH);  // ...inside its quad
}
