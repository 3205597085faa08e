// A managed texture's levels on the GL device live in GL only between locks, for the formats
// GL keeps bit for bit; a lock reads them back, whole or in part, and a change still reaches
// the picture. Formats GL does not keep exactly (and DXT blocks uploaded decoded) keep their
// system copy.
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "../gfx_test_util.h"
#include "platform/gfx/device_core.h"
#include "platform/gfx/gfx_resources.h"

namespace {
std::vector<BYTE> Level(IDirect3DTexture8* t, UINT level) {
  D3DSURFACE_DESC desc{};
  t->GetLevelDesc(level, &desc);
  D3DLOCKED_RECT r{};
  EXPECT_EQ(t->LockRect(level, &r, nullptr, D3DLOCK_READONLY), D3D_OK);
  const auto* p = static_cast<const BYTE*>(r.pBits);
  std::vector<BYTE> bytes(p, p + desc.Size);
  t->UnlockRect(level);
  return bytes;
}

// A GL device with DXT uploaded as `dxt` ("compressed" or "decoded").
bool MakeGlDevice(DeviceHolder& h, const char* dxt) {
  // The device reads the variable when it starts.
  setenv("MARWICK_GFX_DXT", dxt, 1);
  h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
  D3DPRESENT_PARAMETERS p = TestPresentParameters(32, 32);
  const bool ok = h.d3d != nullptr &&
                  h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &h.device) == D3D_OK;
  unsetenv("MARWICK_GFX_DXT");
  return ok;
}
}  // namespace

TEST(GlManagedLevels, live_in_gl_between_locks_where_gl_gives_them_back_exactly) {
  struct Case {
    D3DFORMAT format;
    const char* dxt;
    bool dropped;
  } cases[] = {
      {D3DFMT_A8R8G8B8, "decoded", true},  {D3DFMT_R5G6B5, "decoded", true},
      {D3DFMT_A1R5G5B5, "decoded", true},  {D3DFMT_A4R4G4B4, "decoded", true},
      {D3DFMT_L8, "decoded", true},        {D3DFMT_DXT3, "compressed", true},
      {D3DFMT_DXT1, "compressed", true},   {D3DFMT_DXT3, "decoded", false},
      {D3DFMT_X8R8G8B8, "decoded", false}, {D3DFMT_X1R5G5B5, "decoded", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", DXT " << c.dxt);
    DeviceHolder h;
    if (!MakeGlDevice(h, c.dxt)) GTEST_SKIP() << "no OpenGL without a screen (EGL could not start)";
    IDirect3DTexture8* t = nullptr;
    ASSERT_EQ(h.device->CreateTexture(16, 12, 0, 0, c.format, D3DPOOL_MANAGED, &t), D3D_OK);
    auto* gt = static_cast<GfxTexture*>(t);
    std::mt19937 random(7);
    std::vector<std::vector<BYTE>> written;
    for (UINT l = 0; l < t->GetLevelCount(); ++l) {
      D3DSURFACE_DESC desc{};
      t->GetLevelDesc(l, &desc);
      std::vector<BYTE> bytes(desc.Size);
      for (BYTE& b : bytes) b = static_cast<BYTE>(random());
      D3DLOCKED_RECT r{};
      ASSERT_EQ(t->LockRect(l, &r, nullptr, 0), D3D_OK);
      std::memcpy(r.pBits, bytes.data(), bytes.size());
      ASSERT_EQ(t->UnlockRect(l), D3D_OK);
      EXPECT_EQ(gt->LevelData(l) == nullptr, c.dropped) << "level " << l;
      written.push_back(bytes);
    }
    for (UINT l = 0; l < t->GetLevelCount(); ++l) {
      EXPECT_EQ(Level(t, l), written[l]) << "level " << l;
      EXPECT_EQ(gt->LevelData(l) == nullptr, c.dropped) << "dropped again after a read, level " << l;
    }
    if (c.format == D3DFMT_A8R8G8B8) {
      // A part of level 0 changed through a rectangle: the rest stays as it was.
      const RECT rect = {4, 2, 6, 3};
      D3DLOCKED_RECT r{};
      ASSERT_EQ(t->LockRect(0, &r, &rect, 0), D3D_OK);
      std::memset(r.pBits, 0xAB, 8);
      ASSERT_EQ(t->UnlockRect(0), D3D_OK);
      std::memset(&written[0][(2 * 16 + 4) * 4], 0xAB, 8);
      EXPECT_EQ(Level(t, 0), written[0]);
    }
    t->Release();
  }
}
