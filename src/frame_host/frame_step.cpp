// One timed frame of the run loop, and what a lost device costs it.
#include "platform/os/clock.h"
#include "shell/saver_shell.h"

HRESULT SaverShell::FrameStep() {
  if (device_ == nullptr) return E_FAIL;
  double elapsed = static_cast<double>(timeGetTime()) - lastFrameTime_;
  lastFrameTime_ = static_cast<double>(timeGetTime());
  if (elapsed < 0) elapsed = 0;  // the counter wrapped, or a reading older than the stored one

  const HRESULT level = device_->TestCooperativeLevel();
  if (level == D3DERR_DEVICELOST) return level;  // try again on the next idle pass
  if (level == D3DERR_DEVICENOTRESET) {
    runLog_.Write("Device was lost.");
    runLog_.Write("Try to restore.");
    device_->Reset(&presentParams_);
    RestoreDeviceState(device_);
    frameParity_ = 1;
    runLog_.Write("Restore state to complete.");
    runLog_.Write("");
    lastFrameTime_ = static_cast<double>(timeGetTime());  // the time spent lost is not a frame
    return level;
  }
  if (FAILED(level)) return level;

  FrameMove(device_, static_cast<float>(elapsed));
  Render(device_);
  frameParity_ = 1 - frameParity_;
  ++framesThisSecond_;
  return S_OK;
}
