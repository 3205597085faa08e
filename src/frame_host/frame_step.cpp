// One timed frame of the run loop, and what a lost device costs it.
#include <chrono>

#include "frame_host/frame_host.h"
#include "platform/gfx/gfx_scene_picture.h"
#include "platform/os/clock.h"
#include "platform/gfx/d3d8.h"
#include "diagnostics/run_log.h"

namespace {
double SteadyMs() {
  return std::chrono::duration<double, std::milli>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

std::uint32_t FrameHost::MsUntilNextFrame() const { return pacer_.MsUntilDue(SteadyMs()); }

HRESULT FrameHost::FrameStep() {
  // Paced whatever it does, a step without a device or on a lost one included: the loop
  // never spins.
  pacer_.FrameStarted(SteadyMs());
  const HRESULT result = TimedFrame();
  pacer_.FrameEnded(SteadyMs());
  return result;
}

HRESULT FrameHost::TimedFrame() {
  if (device_ == nullptr) return E_FAIL;
  double elapsed = static_cast<double>(timeGetTime()) - lastFrameTime_;
  lastFrameTime_ = static_cast<double>(timeGetTime());
  if (elapsed < 0) elapsed = 0;  // the counter wrapped, or a reading older than the stored one

  const HRESULT level = device_->TestCooperativeLevel();
  if (level == D3DERR_DEVICELOST) return level;  // try again on the next idle pass
  if (level == D3DERR_DEVICENOTRESET) {
    log_.Write("Device was lost.");
    log_.Write("Try to restore.");
    device_->Reset(&presentParams_);
    scene_.RestoreDeviceState(device_);
    frameParity_ = 1;
    log_.Write("Restore state to complete.");
    log_.Write("");
    RestartClock();  // the time spent lost is not a frame
    return level;
  }
  if (FAILED(level)) return level;

  MarkFrameStart(device_);  // the render scale judges the frame, not the wait before it
  UpdateScene(static_cast<float>(elapsed));
  DrawFrame();
  frameParity_ = 1 - frameParity_;
  ++framesThisSecond_;
  return S_OK;
}

HRESULT FrameHost::UpdateScene(float elapsedMs) {
  const HRESULT result = scene_.Update(device_, FrameClock{elapsedMs}, view_);
  if (result == D3DERR_DEVICENOTRESET) RestartClock();  // the pause is no frame's time
  return result;
}

void FrameHost::DrawFrame() {
  if (device_ == nullptr) return;
  device_->BeginScene();
  const bool drawn = scene_.Draw(device_, view_);
  if (drawn) DrawReadout(device_);
  device_->EndScene();
  if (drawn) device_->Present(nullptr, nullptr, 0, nullptr);
}
