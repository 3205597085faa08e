#include "support/headless_gl_device.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"

bool OpenHeadlessGlDevice(UINT width, UINT height, IDirect3D8** d3d, IDirect3DDevice8** device) {
  *device = nullptr;
  *d3d = CreateDirect3D({});
  if (*d3d == nullptr) return false;
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = width;
  pp.BackBufferHeight = height;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D24X8;
  const HRESULT hr =
      (*d3d)->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, device);
  if (FAILED(hr) || *device == nullptr) {
    ADD_FAILURE() << "no headless device of " << width << " x " << height << ": 0x" << std::hex
                  << static_cast<unsigned>(hr);
    *device = nullptr;
    return true;
  }
  g_textureTable.Reset();
  g_vertexBuffers.Reset();
  g_textureTable.Init(*d3d, *device, D3DFMT_X8R8G8B8, 0);
  g_vertexBuffers.Init(*device, 0);
  return true;
}

void CloseHeadlessGlDevice(IDirect3D8*& d3d, IDirect3DDevice8*& device) {
  g_textureTable.Reset();
  g_vertexBuffers.Reset();
  if (device != nullptr) device->Release();
  if (d3d != nullptr) d3d->Release();
  device = nullptr;
  d3d = nullptr;
}

GfxImage PresentAndKeep(IDirect3DDevice8* device, const std::string& png) {
  device->Present(nullptr, nullptr, 0, nullptr);
  GfxImage image;
  EXPECT_EQ(ReadPresentedFrame(device, &image), D3D_OK);
  const std::string dir = MARWICK_TEST_OUTPUT_DIR;
  std::error_code ignored;
  std::filesystem::create_directories(dir, ignored);
  std::string error;
  EXPECT_TRUE(WritePng(image, dir + "/" + png, &error)) << error;
  return image;
}
