// The scene picture on the GL device: at a render scale below 1 the scene is drawn smaller and
// scaled up (bilinear) when it ends, while what is drawn after it stays sharp; at scale 1 the
// picture is the same as drawing into the back buffer. A cut's copy gives the last frame's
// scene at the back buffer's size.
#include <cstring>

#include <gtest/gtest.h>

#include "../gfx_test_util.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gfx_scene_picture.h"

namespace {
struct RhwVertex {  // D3DFVF_XYZRHW | D3DFVF_DIFFUSE
  float x, y, z, rhw;
  D3DCOLOR color;
};
constexpr DWORD kFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr UINT kW = 32, kH = 16;
constexpr D3DCOLOR kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

void Rect(IDirect3DDevice8* d, float x0, float y0, float x1, float y1, D3DCOLOR c) {
  const RhwVertex v[4] = {{x0, y1, 0.5f, 1, c}, {x0, y0, 0.5f, 1, c}, {x1, y1, 0.5f, 1, c}, {x1, y0, 0.5f, 1, c}};
  d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(RhwVertex));
}

// One frame: the scene (red left half, blue right half) and, after it, a one-pixel white line
// at x = 3. Returns the presented picture.
GfxImage Frame(IDirect3DDevice8* d) {
  d->BeginScene();
  BeginScenePicture(d);
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlue, 1.0f, 0);
  d->SetVertexShader(kFvf);
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  Rect(d, 0, 0, kW / 2, kH, kRed);
  EndScenePicture(d);
  Rect(d, 3, 0, 4, kH, kWhite);
  d->EndScene();
  d->Present(nullptr, nullptr, 0, nullptr);
  GfxImage image;
  EXPECT_EQ(ReadPresentedFrame(d, &image), D3D_OK);
  return image;
}

bool MakeDevice(DeviceHolder& h, const RenderScaleSetting& scale) {
  SetRenderScaleSetting(scale);
  h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
  if (h.d3d == nullptr) return false;
  D3DPRESENT_PARAMETERS p = TestPresentParameters(kW, kH);
  const bool ok = h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &h.device) == D3D_OK;
  SetRenderScaleSetting({});
  return ok;
}
}  // namespace

TEST(GlScenePicture, a_reduced_scale_blurs_the_scene_and_leaves_what_follows_sharp) {
  struct Case {
    float scale;
    bool edgeBlended;
  } cases[] = {{1.0f, false}, {0.5f, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    DeviceHolder h;
    if (!MakeDevice(h, RenderScaleSetting{.automatic = false, .fixed = c.scale})) {
      GTEST_SKIP() << "no OpenGL without a screen (EGL could not start)";
    }
    EXPECT_FLOAT_EQ(CurrentRenderScale(h.device), c.scale);
    const GfxImage image = Frame(h.device);
    ASSERT_EQ(image.width, kW);
    const UINT y = kH / 2;
    EXPECT_EQ(image.At(0, y), kRed);
    EXPECT_EQ(image.At(kW - 1, y), kBlue);
    EXPECT_EQ(image.At(3, y), kWhite) << "drawn after the scene, at full size";
    EXPECT_NE(image.At(2, y), kWhite);
    EXPECT_NE(image.At(4, y), kWhite);
    const bool blended = image.At(kW / 2 - 1, y) != kRed || image.At(kW / 2, y) != kBlue;
    EXPECT_EQ(blended, c.edgeBlended) << std::hex << image.At(kW / 2 - 1, y) << " " << image.At(kW / 2, y);
  }
}

TEST(GlScenePicture, a_cut_copies_the_last_frames_scene_without_what_followed_it) {
  DeviceHolder h;
  if (!MakeDevice(h, RenderScaleSetting{})) GTEST_SKIP() << "no OpenGL without a screen (EGL could not start)";
  IDirect3DTexture8* fade = nullptr;
  ASSERT_EQ(h.device->CreateTexture(kW, kH, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &fade),
            D3D_OK);
  EXPECT_EQ(CopyScenePicture(h.device, fade), D3DERR_INVALIDCALL) << "no frame drawn yet";
  Frame(h.device);
  ASSERT_EQ(CopyScenePicture(h.device, fade), D3D_OK);
  IDirect3DSurface8* level = nullptr;
  ASSERT_EQ(fade->GetSurfaceLevel(0, &level), D3D_OK);
  GfxImage copied;
  ASSERT_EQ(ReadRenderTarget(h.device, level, &copied), D3D_OK);
  level->Release();
  for (UINT x = 0; x < kW; ++x) {
    EXPECT_EQ(copied.At(x, kH / 2) & 0xFFFFFF, (x < kW / 2 ? kRed : kBlue) & 0xFFFFFF) << x;
  }
  IDirect3DTexture8* small = nullptr;
  ASSERT_EQ(h.device->CreateTexture(kW / 2, kH, 1, D3DUSAGE_RENDERTARGET, D3DFMT_X8R8G8B8, D3DPOOL_DEFAULT, &small),
            D3D_OK);
  EXPECT_EQ(CopyScenePicture(h.device, small), D3DERR_INVALIDCALL) << "smaller than the back buffer";
  small->Release();
  fade->Release();
}
