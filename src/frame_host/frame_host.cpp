// The frame host's life: made with the scene and the settings it serves, released at the
// run's end in the order the device's objects depend on each other.
#include "frame_host/frame_host.h"

#include "frame_host/gamma.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/os/clock.h"

FrameHost::FrameHost(Scene& scene, const SaverSettings& settings, RunLog& log)
    : scene_(scene), settings_(settings), log_(log) {}

FrameHost::~FrameHost() {
  if (device_ != nullptr) device_->Release();
}

SceneContext FrameHost::Context(HWND window) const {
  SceneContext context;
  context.settings = &settings_;
  context.window = window;
  context.backBufferFormat = presentParams_.BackBufferFormat;
  context.depthFormat = presentParams_.AutoDepthStencilFormat;
  context.log = &log_;
  return context;
}

void FrameHost::RestartClock() { lastFrameTime_ = static_cast<double>(timeGetTime()); }

void FrameHost::ShowLastFrame() {
  if (frameParity_ == 0 && device_ != nullptr) device_->Present(nullptr, nullptr, 0, nullptr);
}

void FrameHost::ResumeAfterPause() {
  frameParity_ = 1;
  RestartClock();
}

void FrameHost::Release() {
  if (device_ != nullptr) ApplyLinearGamma(device_);
  g_textureTable.ReleaseAll();
  scene_.Release();
  // Buffers live until the process ends; letting them go here keeps the device's last
  // references from outliving the run.
  g_vertexBuffers.Reset();
  if (device_ != nullptr) {
    device_->Release();
    device_ = nullptr;
  }
  adapters_.ReleaseDirect3D();
}
