// The scene picture is scaled up once, when the frame is presented, with what was drawn over
// it after EndScenePicture put on top: the presented frame must be the back buffer (as read
// back, which makes the whole scale-up) through the gamma ramp, at every scale, whatever was
// drawn over the scene and wherever.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "../gfx_test_util.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gfx_scene_picture.h"

namespace {
struct RhwVertex {  // D3DFVF_XYZRHW | D3DFVF_DIFFUSE
  float x, y, z, rhw;
  D3DCOLOR color;
};
struct XyzVertex {  // D3DFVF_XYZ | D3DFVF_DIFFUSE
  float x, y, z;
  D3DCOLOR color;
};
constexpr DWORD kRhw = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;
constexpr UINT kW = 40, kH = 24;
constexpr D3DCOLOR kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

void Quad(IDirect3DDevice8* d, float x0, float y0, float x1, float y1, D3DCOLOR left, D3DCOLOR right) {
  const RhwVertex v[4] = {{x0, y1, 0.5f, 1, left}, {x0, y0, 0.5f, 1, left}, {x1, y1, 0.5f, 1, right},
                          {x1, y0, 0.5f, 1, right}};
  d->SetVertexShader(kRhw);
  d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(RhwVertex));
}

void Blend(IDirect3DDevice8* d, bool on) {
  d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);  // no texture: the colours' alpha
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, on ? TRUE : FALSE);
  d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
  d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
}

// The scene: blue, a red left part, a green-to-black gradient on the right (which the
// scale-up interpolates), drawn into the scene picture.
void Scene(IDirect3DDevice8* d) {
  d->BeginScene();
  BeginScenePicture(d);
  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, kBlue, 1.0f, 0);
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
  Blend(d, false);
  Quad(d, 0, 0, 16, kH, kRed, kRed);
  Quad(d, 24, 0, kW, kH, 0xFF00FF00, 0xFF000000);
  EndScenePicture(d);
}

struct Over {
  const char* name;
  std::function<void(IDirect3DDevice8*)> draw;
};

const Over kOvers[] = {
    {"nothing", [](IDirect3DDevice8*) {}},
    {"half-white squares, overlapping, one across the red edge",
     [](IDirect3DDevice8* d) {
       Blend(d, true);
       Quad(d, 2, 2, 7, 7, 0x80FFFFFF, 0x80FFFFFF);
       Quad(d, 5, 5, 20, 12, 0x80FFFFFF, 0x80FFFFFF);
       Quad(d, 22, 14, 30, 20, 0x80000000, 0x80FFFFFF);
       Blend(d, false);
     }},
    {"reaching off the picture", [](IDirect3DDevice8* d) { Quad(d, -10, -6, 4, 3, 0xFFFFFF00, 0xFFFFFF00); }},
    {"a draw through the transforms (reach unknown)",
     [](IDirect3DDevice8* d) {
       Quad(d, 30, 1, 33, 4, 0xFFFFFFFF, 0xFFFFFFFF);
       const XyzVertex v[3] = {{-0.5f, -0.5f, 0.5f, 0xFFFF00FF}, {0.0f, 0.5f, 0.5f, 0xFFFF00FF},
                               {0.5f, -0.5f, 0.5f, 0xFFFF00FF}};
       d->SetVertexShader(D3DFVF_XYZ | D3DFVF_DIFFUSE);
       d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 1, v, sizeof(XyzVertex));
       Quad(d, 3, 18, 9, 22, 0xFF00FFFF, 0xFF00FFFF);
     }},
    {"many small marks", [](IDirect3DDevice8* d) {
       for (int i = 0; i < 30; ++i) Quad(d, float(i), float(i % 20), float(i) + 1, float(i % 20) + 2, 0xFFFFFFFF, 0xFFFFFFFF);
     }},
};

bool MakeDevice(DeviceHolder& h, float scale, D3DSWAPEFFECT swap = D3DSWAPEFFECT_DISCARD) {
  SetRenderScaleSetting(RenderScaleSetting{.automatic = false, .fixed = scale});
  h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
  bool ok = false;
  if (h.d3d != nullptr) {
    D3DPRESENT_PARAMETERS p = TestPresentParameters(kW, kH);
    p.SwapEffect = swap;
    ok = h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &h.device) == D3D_OK;
  }
  SetRenderScaleSetting({});
  return ok;
}

D3DCOLOR ThroughRamp(D3DCOLOR c, const D3DGAMMARAMP& r) {
  const DWORD red = r.red[(c >> 16) & 0xFF] >> 8, green = r.green[(c >> 8) & 0xFF] >> 8,
              blue = r.blue[c & 0xFF] >> 8;
  return 0xFF000000u | (red << 16) | (green << 8) | blue;
}

int Distance(D3DCOLOR a, D3DCOLOR b) {
  int most = 0;
  for (int shift : {0, 8, 16}) most = std::max(most, std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
  return most;
}
}  // namespace

TEST(GlSceneCompose, the_presented_frame_is_the_back_buffer_through_the_ramp) {
  D3DGAMMARAMP identity{}, inverted{};
  for (int i = 0; i < 256; ++i) {
    identity.red[i] = identity.green[i] = identity.blue[i] = static_cast<WORD>(i * 257);
    inverted.red[i] = static_cast<WORD>((255 - i) * 257);
    inverted.green[i] = static_cast<WORD>(i * 257);
    inverted.blue[i] = static_cast<WORD>((i / 2) * 257);
  }
  for (float scale : {1.0f, 0.5f, 0.75f}) {
    DeviceHolder h;
    if (!MakeDevice(h, scale)) GTEST_SKIP() << "no OpenGL without a screen (EGL could not start)";
    for (const D3DGAMMARAMP* ramp : {&identity, &inverted}) {
      h.device->SetGammaRamp(D3DSGR_NO_CALIBRATION, ramp);
      for (const Over& over : kOvers) {
        SCOPED_TRACE(testing::Message() << "scale " << scale << ", " << (ramp == &identity ? "identity" : "inverting")
                                        << " ramp, over the scene: " << over.name);
        Scene(h.device);
        over.draw(h.device);
        h.device->EndScene();
        h.device->Present(nullptr, nullptr, 0, nullptr);
        GfxImage shown, back;
        ASSERT_EQ(ReadPresentedFrame(h.device, &shown), D3D_OK);
        ASSERT_EQ(ReadBackBuffer(h.device, &back), D3D_OK);
        ASSERT_EQ(shown.pixels.size(), back.pixels.size());
        int mismatches = 0;
        for (UINT y = 0; y < kH; ++y) {
          for (UINT x = 0; x < kW; ++x) {
            if (shown.At(x, y) != ThroughRamp(back.At(x, y), *ramp) && ++mismatches <= 5)
              ADD_FAILURE() << x << "," << y << ": shown " << std::hex << shown.At(x, y) << ", back buffer "
                            << back.At(x, y);
          }
        }
        // The scene is under what was drawn over it: half white over red is pink.
        if (over.name == kOvers[1].name) {
          EXPECT_LE(Distance(back.At(3, 3), 0xFFFF8080), 2) << std::hex << back.At(3, 3);
          EXPECT_LE(Distance(back.At(6, 6), 0xFFFFC0C0), 2) << std::hex << back.At(6, 6) << " (both squares)";
        }
        EXPECT_EQ(back.At(12, 20) & 0xFFFFFF, kRed & 0xFFFFFF) << "the scene away from the marks";
      }
    }
  }
}

TEST(GlSceneCompose, a_clear_of_the_whole_back_buffer_after_the_scene_leaves_nothing_of_it) {
  DeviceHolder h;
  if (!MakeDevice(h, 0.5f)) GTEST_SKIP() << "no OpenGL without a screen (EGL could not start)";
  Scene(h.device);
  h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 1.0f, 0);
  Quad(h.device, 2, 2, 6, 6, kRed, kRed);
  h.device->EndScene();
  h.device->Present(nullptr, nullptr, 0, nullptr);
  GfxImage shown;
  ASSERT_EQ(ReadPresentedFrame(h.device, &shown), D3D_OK);
  EXPECT_EQ(shown.At(3, 3) & 0xFFFFFF, kRed & 0xFFFFFF);
  EXPECT_EQ(shown.At(0, 20) & 0xFFFFFF, 0x204060u);
  EXPECT_EQ(shown.At(30, 10) & 0xFFFFFF, 0x204060u);
}

TEST(GlSceneCompose, a_copying_swap_keeps_the_presented_picture_in_the_back_buffer) {
  DeviceHolder h;
  if (!MakeDevice(h, 0.5f, D3DSWAPEFFECT_COPY)) GTEST_SKIP() << "no OpenGL without a screen (EGL could not start)";
  Scene(h.device);
  kOvers[1].draw(h.device);
  h.device->EndScene();
  h.device->Present(nullptr, nullptr, 0, nullptr);
  GfxImage shown, kept;
  ASSERT_EQ(ReadPresentedFrame(h.device, &shown), D3D_OK);
  // The next frame's scene starts in the scene picture; the back buffer still has the last one.
  h.device->BeginScene();
  BeginScenePicture(h.device);
  h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 1.0f, 0);
  ASSERT_EQ(ReadBackBuffer(h.device, &kept), D3D_OK);
  EndScenePicture(h.device);
  h.device->EndScene();
  EXPECT_EQ(kept.pixels, shown.pixels);
}

