// The device set-up on the real OpenGL backend without a screen: JPEG, TGA and BMP files go
// through the texture table, are drawn as screen quads, and the presented picture shows them,
// through the user's gamma.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/jpeg_encoder.h"
#include "platform/gfx/gfx_readback.h"
#include "diagnostics/run_log.h"
#include "frame_host/frame_host.h"
#include "settings/saver_settings.h"

namespace {
std::vector<std::uint8_t> Bmp24(int w, int h, std::uint32_t rgb) {
  const int row = (w * 3 + 3) / 4 * 4;
  std::vector<std::uint8_t> f(static_cast<std::size_t>(54 + row * h), 0);
  auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&f[static_cast<std::size_t>(at)], &v, 4); };
  f[0] = 'B', f[1] = 'M';
  put32(2, static_cast<std::uint32_t>(f.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(w));
  put32(22, static_cast<std::uint32_t>(h));
  f[26] = 1, f[28] = 24;
  for (int i = 0; i < w * h; ++i) {
    std::uint8_t* p = &f[static_cast<std::size_t>(54 + (i / w) * row + (i % w) * 3)];
    p[0] = rgb & 0xFF, p[1] = (rgb >> 8) & 0xFF, p[2] = (rgb >> 16) & 0xFF;
  }
  return f;
}

// An uncompressed 32-bit TGA, top-left origin.
std::vector<std::uint8_t> Tga32(int w, int h, std::uint32_t argb) {
  std::vector<std::uint8_t> f(18, 0);
  f[2] = 2;
  f[12] = w & 0xFF, f[13] = (w >> 8) & 0xFF, f[14] = h & 0xFF, f[15] = (h >> 8) & 0xFF;
  f[16] = 32, f[17] = 0x28;  // 8 alpha bits, top-left origin
  for (int i = 0; i < w * h; ++i) {
    f.push_back(argb & 0xFF), f.push_back((argb >> 8) & 0xFF), f.push_back((argb >> 16) & 0xFF);
    f.push_back(argb >> 24);
  }
  return f;
}

std::vector<std::uint8_t> Jpeg(int w, int h, std::uint32_t rgb) {
  Image image;
  image.width = static_cast<std::uint32_t>(w);
  image.height = static_cast<std::uint32_t>(h);
  image.argb.assign(static_cast<std::size_t>(w * h), 0xFF000000u | rgb);
  std::vector<std::uint8_t> out;
  std::string error;
  EXPECT_TRUE(EncodeJpeg(image, {}, &out, &error)) << error;
  return out;
}

int Channel(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

void ExpectNear(D3DCOLOR got, std::uint32_t want, int tolerance, const char* what) {
  for (int shift : {16, 8, 0}) {
    EXPECT_NEAR(Channel(got, shift), Channel(want, shift), tolerance) << what << " channel " << shift;
  }
}
}  // namespace

TEST(HeadlessPicture, textures_from_each_format_reach_the_screen_through_the_gamma) {
  SelectDirect3DBackend({.displayWidth = 640, .displayHeight = 480});
  Scene scene;  // the framework's own
  SaverSettings settings{};
  RunLog log;
  auto shell = std::make_unique<FrameHost>(scene, settings, log);
  settings.UseDesktopSettings = 0;
  settings.GmCntrl = 50;  // darker: entry i of the ramp is 156 * i
  if (shell->adapters().Init(nullptr) != 0) {
    GTEST_SKIP() << "no OpenGL on this machine (EGL could not start)";
  }
  shell->adapters().SelectMode(640, 480, 32, 0);
  ASSERT_EQ(shell->SetUpDevice(0, false), 0);
  IDirect3DDevice8* d = shell->device();
  ASSERT_NE(d, nullptr);

  const auto jpeg = Jpeg(16, 16, 0x3060C0);
  const auto tga = Tga32(16, 16, 0xFFC04020);
  const auto bmp = Bmp24(16, 16, 0x20A040);
  const TextureRef refs[3] = {
      g_textureTable.LoadFromMemory(jpeg.data(), jpeg.size(), "sky.jpg", "Texture\\"),
      g_textureTable.LoadFromMemory(tga.data(), tga.size(), "corona.tga", "Texture\\"),
      g_textureTable.LoadFromMemory(bmp.data(), bmp.size(), "spheremap2.bmp", "Texture\\"),
  };
  int quad = -1;
  g_vertexBuffers.CreateVertices(quad, kFvfScreenVertex, 4);
  auto* v = static_cast<ScreenVertex*>(g_vertexBuffers.LockVertices(quad));
  ASSERT_NE(v, nullptr);
  for (int i = 0; i < 4; ++i) v[i] = {0, 0, 0.5f, 1.0f, 0xFFFFFFFF, 0, 0};
  g_vertexBuffers.UnlockVertices(quad);

  d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
  d->BeginScene();
  d->SetRenderState(D3DRS_ZENABLE, FALSE);
  d->SetRenderState(D3DRS_LIGHTING, FALSE);
  d->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
  d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
  d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
  for (int i = 0; i < 3; ++i) {
    g_textureTable.Bind(0, refs[i]);
    g_vertexBuffers.SetScreenQuad(quad, 0.3f * static_cast<float>(i), 0, 0.3f, 1, 0xFFFFFFFF, 0, 0, 1, 1);
    g_vertexBuffers.BindVertices(0, quad);
    d->DrawPrimitive(D3DPT_TRIANGLESTRIP, 0, 2);
  }
  d->EndScene();
  ASSERT_EQ(d->Present(nullptr, nullptr, 0, nullptr), D3D_OK);

  GfxImage drawn, shown;
  ASSERT_EQ(ReadBackBuffer(d, &drawn), D3D_OK);
  ASSERT_EQ(ReadPresentedFrame(d, &shown), D3D_OK);
  ASSERT_EQ(drawn.width, 640u);
  const UINT y = 240;
  ExpectNear(drawn.At(96, y), 0x3060C0, 10, "jpeg");   // lossy
  ExpectNear(drawn.At(288, y), 0xC04020, 2, "tga");
  ExpectNear(drawn.At(480, y), 0x20A040, 10, "bmp");   // stored compressed (DXT)
  ExpectNear(drawn.At(630, y), 0x000000, 0, "cleared");
  // The presented picture is the drawn one through the ramp: (156 * value) >> 8.
  for (UINT x : {96u, 288u, 480u}) {
    const D3DCOLOR in = drawn.At(x, y), out = shown.At(x, y);
    for (int shift : {16, 8, 0}) {
      EXPECT_NEAR(Channel(out, shift), (156 * Channel(in, shift)) >> 8, 1) << x;
    }
  }
  const char* dir = MARWICK_TEST_OUTPUT_DIR;
  std::string error;
  std::error_code made;
  std::filesystem::create_directories(dir, made);
  EXPECT_TRUE(WritePng(shown, std::string(dir) + "/headless_textures.png", &error)) << error;

  g_textureTable.Reset();
  g_vertexBuffers.Reset();
  SelectDirect3DBackend({});
}
