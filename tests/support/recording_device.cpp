#include "support/recording_device.h"

#include <gtest/gtest.h>

#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"

RecordingDevice::RecordingDevice(UINT width, UINT height,
                                 const std::function<void(RecordingControl&)>& configure) {
  if (configure) configure(rec);
  d3d = CreateDirect3D({.backend = GfxBackend::Recording, .recording = &rec});
  if (d3d == nullptr) {
    ADD_FAILURE() << "the recording backend did not start";
    return;
  }
  D3DPRESENT_PARAMETERS pp{};
  pp.BackBufferWidth = width;
  pp.BackBufferHeight = height;
  pp.BackBufferFormat = D3DFMT_X8R8G8B8;
  pp.BackBufferCount = 1;
  pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
  pp.EnableAutoDepthStencil = TRUE;
  pp.AutoDepthStencilFormat = D3DFMT_D16;
  if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device) !=
      D3D_OK) {
    ADD_FAILURE() << "the recording device could not be created";
    device = nullptr;
  }
  g_textureTable.Reset();
  g_vertexBuffers.Reset();
  g_textureTable.Init(d3d, device, D3DFMT_X8R8G8B8, 0);
  g_vertexBuffers.Init(device, 0);
  rec.Clear();
}

RecordingDevice::~RecordingDevice() {
  g_textureTable.Reset();
  g_vertexBuffers.Reset();
  if (device) device->Release();
  if (d3d) d3d->Release();
}
