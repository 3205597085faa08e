// The cut's cross-fade: its render target, its timing, and the two-pass overlay, on the
// recording device (calls) and on the headless OpenGL device (pictures).
#include "support/headless_gl_device.h"
#include "scene/shot_fade.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/gfx_readback.h"
#include "scene/clock_scene.h"
#include "support/recording_device.h"

namespace {
const RecordedCall* Find(const RecordingControl& rec, const char* name) { return rec.Last(name); }

// The render states set between two draws, in order, as (state, value) pairs.
std::vector<std::pair<DWORD, DWORD>> StatesBefore(const RecordingControl& rec, std::size_t end,
                                                  std::size_t begin = 0) {
  std::vector<std::pair<DWORD, DWORD>> states;
  for (std::size_t i = begin; i < end; ++i) {
    if (rec.calls[i].name == "SetRenderState") {
      states.emplace_back(rec.calls[i].args[0], rec.calls[i].args[1]);
    }
  }
  return states;
}
}  // namespace

TEST(ShotFade, creates_a_back_buffer_sized_target_a_matching_depth_surface_and_the_screen_strip) {
  struct Case {
    DWORD maxTextureWidth;
    UINT width, height;  // of the 640 x 480 back buffer, each side at most the largest texture
  } cases[] = {{2048, 640, 480}, {640, 640, 480}, {512, 512, 480}, {256, 256, 256}};
  for (const Case& c : cases) {
    RecordingDevice dev(640, 480, [&](RecordingControl& r) { r.maxTextureWidth = c.maxTextureWidth; });
    ShotFade fade;
    fade.Create(dev.device, D3DFMT_X8R8G8B8, D3DFMT_D16);
    ASSERT_TRUE(fade.valid) << c.maxTextureWidth;
    ASSERT_NE(fade.texture, nullptr);
    ASSERT_NE(fade.depthSurface, nullptr);

    const RecordedCall* texture = Find(dev.rec, "CreateTexture");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->args[0], c.width);
    EXPECT_EQ(texture->args[1], c.height);
    EXPECT_EQ(texture->args[2], 1u);  // one level
    EXPECT_EQ(texture->args[3], static_cast<DWORD>(D3DUSAGE_RENDERTARGET));
    EXPECT_EQ(texture->args[4], static_cast<DWORD>(D3DFMT_X8R8G8B8));
    EXPECT_EQ(texture->args[5], static_cast<DWORD>(D3DPOOL_DEFAULT));
    const RecordedCall* depth = Find(dev.rec, "CreateDepthStencilSurface");
    ASSERT_NE(depth, nullptr);
    EXPECT_EQ(depth->args[0], c.width);
    EXPECT_EQ(depth->args[1], c.height);
    EXPECT_EQ(depth->args[2], static_cast<DWORD>(D3DFMT_D16));
    EXPECT_EQ(depth->args[3], static_cast<DWORD>(D3DMULTISAMPLE_NONE));

    ASSERT_GE(fade.quad, 0);
    EXPECT_EQ(g_vertexBuffers.FormatOf(fade.quad), kFvfScreenVertex);
    const auto* v = static_cast<const ScreenVertex*>(g_vertexBuffers.LockVertices(fade.quad));
    ASSERT_NE(v, nullptr);
    const float uv[4][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0}};
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(v[i].z, 0.99f);
      EXPECT_FLOAT_EQ(v[i].rhw, 0.5f);
      EXPECT_EQ(v[i].color, 0xFFFFFFFFu);
      EXPECT_FLOAT_EQ(v[i].u, uv[i][0]);
      EXPECT_FLOAT_EQ(v[i].v, uv[i][1]);
    }
    g_vertexBuffers.UnlockVertices(fade.quad);

    fade.Release();
    EXPECT_FALSE(fade.valid);
    EXPECT_EQ(fade.texture, nullptr);
    EXPECT_EQ(dev.rec.textureBytesInUse, 0u) << "the render target is given back";
  }
}

// Whatever part fails, the fade is invalid and holds nothing; a fresh Create after the
// trouble has gone works.
TEST(ShotFade, a_refused_target_depth_surface_or_quad_leaves_it_invalid_and_empty) {
  {
    // 1 MB of texture memory: no room for a 640 x 480 target.
    RecordingDevice dev(640, 480, [](RecordingControl& r) { r.textureMemoryBytes = 1u << 20; });
    ShotFade fade;
    fade.Create(dev.device, D3DFMT_X8R8G8B8, D3DFMT_D16);
    EXPECT_FALSE(fade.valid);
    EXPECT_EQ(fade.texture, nullptr);
    EXPECT_EQ(fade.depthSurface, nullptr);
    EXPECT_EQ(dev.rec.Count("CreateDepthStencilSurface"), 0u);
  }
  {
    // The target is made but the depth format is refused: the target goes back.
    RecordingDevice dev(640, 480, [](RecordingControl& r) { r.depthFormats = {D3DFMT_D16}; });
    ShotFade fade;
    fade.Create(dev.device, D3DFMT_X8R8G8B8, D3DFMT_D32);
    EXPECT_EQ(dev.rec.Count("CreateTexture"), 1u);
    EXPECT_FALSE(fade.valid);
    EXPECT_EQ(fade.texture, nullptr);
    EXPECT_EQ(fade.depthSurface, nullptr);
    EXPECT_EQ(dev.rec.textureBytesInUse, 0u);
    fade.Create(dev.device, D3DFMT_X8R8G8B8, D3DFMT_D16);
    EXPECT_TRUE(fade.valid);
  }
  {
    // Every resource refused, the quad's buffer included.
    RecordingDevice dev;
    dev.rec.resourceResult = D3DERR_OUTOFVIDEOMEMORY;
    ShotFade fade;
    fade.Create(dev.device, D3DFMT_X8R8G8B8, D3DFMT_D16);
    EXPECT_FALSE(fade.valid);
    EXPECT_EQ(fade.texture, nullptr);
    EXPECT_EQ(fade.depthSurface, nullptr);
  }
  {
    // No device at all.
    ShotFade fade;
    fade.Create(nullptr, D3DFMT_X8R8G8B8, D3DFMT_D16);
    EXPECT_FALSE(fade.valid);
  }
}

TEST(ShotFade, start_and_update_timing) {
  RecordingDevice dev;
  ShotFade fade;
  fade.Create(dev.device, D3DFMT_X8R8G8B8, D3DFMT_D16);
  ASSERT_TRUE(fade.valid);
  // As the scene sets it up: fading out at 30 per unit.
  fade.fadingIn = false;
  fade.speed = 30;
  fade.Start();
  EXPECT_FLOAT_EQ(fade.alpha, 255.0f);
  // 16 ms frames: still showing after 0.84 s, gone at 0.85 s.
  float elapsed = 0;
  int frames = 0;
  while (fade.alpha > 0 && frames < 1000) {
    fade.Update(0.16f);
    elapsed += 0.16f;
    ++frames;
    if (fade.alpha > 0) {
      EXPECT_LT(elapsed, 8.5f + 1e-3f);
    }
  }
  EXPECT_EQ(frames, 54);  // 8.5 units of 0.16: the 54th frame reaches 0
  EXPECT_EQ(fade.alpha, 0.0f);
  fade.Update(5);
  EXPECT_EQ(fade.alpha, 0.0f) << "never below 0";
  fade.Start();
  fade.Update(4.25f);
  EXPECT_NEAR(fade.alpha, 127.5f, 1e-3f);

  // Fading in (the constructed direction) climbs from 0 and stops at 255.
  ShotFade in;
  in.Create(dev.device, D3DFMT_X8R8G8B8, D3DFMT_D16);
  EXPECT_FLOAT_EQ(in.speed, 20.0f);
  EXPECT_TRUE(in.fadingIn);
  in.alpha = 200;
  in.Start();
  EXPECT_EQ(in.alpha, 0.0f);
  in.Update(10);
  EXPECT_FLOAT_EQ(in.alpha, 200.0f);
  in.Update(10);
  EXPECT_FLOAT_EQ(in.alpha, 255.0f);

  // An invalid fade never shows: Start leaves it at 0 and Update does nothing.
  ShotFade none;
  none.fadingIn = false;
  none.Start();
  EXPECT_EQ(none.alpha, 0.0f);
  none.alpha = 100;
  none.Update(1);
  EXPECT_EQ(none.alpha, 100.0f);
}

TEST(ShotFade, draw_darkens_then_adds_the_capture_and_skips_at_alpha_0) {
  RecordingDevice dev;
  ShotFade fade;
  fade.Create(dev.device, D3DFMT_X8R8G8B8, D3DFMT_D16);
  ASSERT_TRUE(fade.valid);
  const DWORD textureId = Find(dev.rec, "CreateTexture")->args[6];
  fade.colour[0] = 0x10;
  fade.colour[1] = 0x20;
  fade.colour[2] = 0x30;

  dev.rec.Clear();
  fade.alpha = 0.9f;  // below one step of alpha: nothing would show
  fade.Draw(dev.device);
  EXPECT_EQ(dev.rec.Count("DrawPrimitive"), 0u);
  EXPECT_TRUE(dev.rec.calls.empty());

  fade.alpha = 200.7f;
  fade.Draw(dev.device);
  std::vector<std::size_t> draws;
  for (std::size_t i = 0; i < dev.rec.calls.size(); ++i) {
    if (dev.rec.calls[i].name == "DrawPrimitive") draws.push_back(i);
  }
  ASSERT_EQ(draws.size(), 2u);
  for (std::size_t i : draws) {
    EXPECT_EQ(dev.rec.calls[i].args[0], static_cast<DWORD>(D3DPT_TRIANGLESTRIP));
    EXPECT_EQ(dev.rec.calls[i].args[1], 0u);
    EXPECT_EQ(dev.rec.calls[i].args[2], 2u);
  }
  using S = std::pair<DWORD, DWORD>;
  const std::vector<S> first = {{D3DRS_ZENABLE, FALSE},
                                {D3DRS_SRCBLEND, D3DBLEND_ZERO},
                                {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA}};
  EXPECT_EQ(StatesBefore(dev.rec, draws[0]), first);
  const std::vector<S> second = {{D3DRS_SRCBLEND, D3DBLEND_SRCALPHA}, {D3DRS_DESTBLEND, D3DBLEND_ONE}};
  EXPECT_EQ(StatesBefore(dev.rec, draws[1], draws[0]), second);
  const std::vector<S> after = {{D3DRS_ZENABLE, TRUE}};
  EXPECT_EQ(StatesBefore(dev.rec, dev.rec.calls.size(), draws[1]), after);

  // Stage 0: no texture for the darkening pass, the capture for the adding pass.
  std::vector<std::pair<std::size_t, DWORD>> textures;
  for (std::size_t i = 0; i < dev.rec.calls.size(); ++i) {
    const RecordedCall& c = dev.rec.calls[i];
    if (c.name == "SetTexture" && c.args[0] == 0) textures.emplace_back(i, c.args[1]);
    if (c.name == "SetVertexShader") {
      EXPECT_LT(i, draws[0]);
      EXPECT_EQ(c.args[0], 0x144u);
    }
  }
  ASSERT_GE(textures.size(), 2u);
  EXPECT_LT(textures[0].first, draws[0]);
  EXPECT_EQ(textures[0].second, 0u);
  EXPECT_GT(textures[1].first, draws[0]);
  EXPECT_LT(textures[1].first, draws[1]);
  EXPECT_EQ(textures[1].second, textureId);

  // The strip last carried the adding pass: truncated alpha, the fade's colour, the whole
  // viewport moved half a pixel up and left so that pixel centres meet texel centres.
  const auto* v = static_cast<const ScreenVertex*>(g_vertexBuffers.LockVertices(fade.quad));
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v[0].color, 0xC8102030u);
  EXPECT_FLOAT_EQ(v[0].x, -0.5f);
  EXPECT_FLOAT_EQ(v[0].y, 479.5f);
  EXPECT_FLOAT_EQ(v[3].x, 639.5f);
  EXPECT_FLOAT_EQ(v[3].y, -0.5f);
  EXPECT_FLOAT_EQ(v[0].u, 0.0f);
  EXPECT_FLOAT_EQ(v[3].u, 1.0f);
  EXPECT_FLOAT_EQ(v[3].z, 0.99f);
  g_vertexBuffers.UnlockVertices(fade.quad);

  // An invalid fade draws nothing, whatever its alpha.
  ShotFade none;
  none.alpha = 255;
  dev.rec.Clear();
  none.Draw(dev.device);
  EXPECT_TRUE(dev.rec.calls.empty());
}

namespace {
// The fade on the OpenGL device, with the scene's own device state.
class ShotFadePicture : public ::testing::Test {
 protected:
  static constexpr UINT kWidth = 160, kHeight = 120;
  static constexpr D3DCOLOR kLive = 0xFF0000FF;      // the new shot: blue
  static constexpr D3DCOLOR kTop = 0xFF00FF00;       // the captured frame: green above...
  static constexpr D3DCOLOR kBottom = 0xFFFF0000;    // ...red below

  void SetUp() override {
    if (!OpenHeadlessGlDevice(kWidth, kHeight, &d3d_, &d_)) {
      GTEST_SKIP() << "no OpenGL on this machine (EGL could not start)";
    }
    ASSERT_NE(d_, nullptr);
    scene_ = std::make_unique<ClockScene>();
    scene_->RestoreDeviceState(d_);
    fade_ = std::make_unique<ShotFade>();
    fade_->Create(d_, D3DFMT_X8R8G8B8, D3DFMT_D24X8);
    ASSERT_TRUE(fade_->valid);
    fade_->fadingIn = false;
    fade_->speed = 30;
  }
  void TearDown() override {
    fade_.reset();
    scene_.reset();
    CloseHeadlessGlDevice(d3d_, d_);
  }

  // Renders the "old shot" into the fade's target, as a capture does.
  void Capture() {
    ASSERT_EQ(d_->BeginScene(), D3D_OK);
    IDirect3DSurface8* oldTarget = nullptr;
    IDirect3DSurface8* oldDepth = nullptr;
    IDirect3DSurface8* level = nullptr;
    d_->GetRenderTarget(&oldTarget);
    d_->GetDepthStencilSurface(&oldDepth);
    ASSERT_EQ(fade_->texture->GetSurfaceLevel(0, &level), D3D_OK);
    ASSERT_EQ(d_->SetRenderTarget(level, fade_->depthSurface), D3D_OK);
    D3DSURFACE_DESC desc{};
    level->GetDesc(&desc);
    d_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBottom, 1.0f, 0);
    const D3DRECT top = {0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height / 2)};
    d_->Clear(1, &top, D3DCLEAR_TARGET, kTop, 1.0f, 0);
    d_->SetRenderTarget(oldTarget, oldDepth);
    d_->EndScene();
    level->Release();
    oldTarget->Release();
    oldDepth->Release();
  }

  // One frame of the new shot with the fade laid over it the way the scene's render does.
  GfxImage Frame(const char* png) {
    d_->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kLive, 1.0f, 0);
    d_->BeginScene();
    if (fade_->alpha > 0) {
      d_->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
      fade_->Draw(d_);
    }
    d_->EndScene();
    return PresentAndKeep(d_, png);
  }

  // The largest channel difference between every pixel of a band of rows and `colour`.
  static int Deviation(const GfxImage& image, UINT firstRow, UINT endRow, D3DCOLOR colour) {
    int worst = 0;
    for (UINT y = firstRow; y < endRow; ++y) {
      for (UINT x = 0; x < image.width; ++x) {
        for (int shift : {16, 8, 0}) {
          const int d = static_cast<int>((image.At(x, y) >> shift) & 0xFF) -
                        static_cast<int>((colour >> shift) & 0xFF);
          worst = std::max(worst, std::abs(d));
        }
      }
    }
    return worst;
  }

  IDirect3D8* d3d_ = nullptr;
  IDirect3DDevice8* d_ = nullptr;
  std::unique_ptr<ClockScene> scene_;
  std::unique_ptr<ShotFade> fade_;
};
}  // namespace

TEST_F(ShotFadePicture, right_after_a_cut_only_the_captured_frame_shows_the_right_way_up) {
  Capture();
  fade_->Start();
  ASSERT_EQ(fade_->alpha, 255.0f);
  const GfxImage image = Frame("shot_fade_255.png");
  ASSERT_EQ(image.width, kWidth);
  // Texels are addressed as Direct3D does (half a texel off, wrapping): the top row and the
  // rows at the middle blend the two halves of the capture, so they are left out.
  EXPECT_LE(Deviation(image, 2, kHeight / 2 - 2, kTop), 2);
  EXPECT_LE(Deviation(image, kHeight / 2 + 2, kHeight, kBottom), 2);
}

TEST_F(ShotFadePicture, half_way_mixes_both_shots_and_at_0_the_new_shot_is_untouched) {
  Capture();
  fade_->Start();
  fade_->Update(4.25f);  // alpha 127.5, drawn as 127
  const GfxImage half = Frame("shot_fade_half.png");
  const float a = 127.0f / 255.0f;
  const auto mix = [&](D3DCOLOR captured) {
    D3DCOLOR out = 0xFF000000;
    for (int shift : {16, 8, 0}) {
      const float live = static_cast<float>((kLive >> shift) & 0xFF);
      const float old = static_cast<float>((captured >> shift) & 0xFF);
      out |= static_cast<D3DCOLOR>(std::lround(live * (1 - a) + old * a)) << shift;
    }
    return out;
  };
  EXPECT_LE(Deviation(half, 2, kHeight / 2 - 2, mix(kTop)), 3);
  EXPECT_LE(Deviation(half, kHeight / 2 + 2, kHeight, mix(kBottom)), 3);

  fade_->Update(10);
  ASSERT_EQ(fade_->alpha, 0.0f);
  EXPECT_EQ(Deviation(Frame("shot_fade_0.png"), 0, kHeight, kLive), 0);
}
