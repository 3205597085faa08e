// The end of a run: the end request with its password veto, and the orderly shutdown.
#include "frame_host/gamma.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/os/clock.h"
#include "platform/os/dynamic_library.h"
#include "platform/window/messages.h"
#include "shell/saver_shell.h"

int SaverShell::RequestQuit() {
  if (mode_ != Saver && mode_ != Test) return 0;  // in Preview input ends nothing
  if (platformFlag_ && mode_ == Saver && verifyScreenSavePwd_ != nullptr && !PasswordAccepted()) {
    // Rejected or cancelled: go on as if nothing happened; the time in the dialog is no
    // frame's time, and the very next mouse move asks again.
    SetCursor(0);
    mouseMoveAllowance_ = 0;
    frameParity_ = 1;
    lastFrameTime_ = timeGetTime();
    return 0;
  }
  Shutdown();
  return 1;
}

void SaverShell::Shutdown() {
  StopSound();
  if (device_ != nullptr) ApplyLinearGamma(device_);
  g_textureTable.ReleaseAll();
  ReleaseDeviceObjects();
  // Buffers live until the process ends; letting them go here keeps the device's last
  // references from outliving the run.
  g_vertexBuffers.Reset();
  if (device_ != nullptr) {
    device_->Release();
    device_ = nullptr;
  }
  adapters_.ReleaseDirect3D();
  KillTimer(mainWindow_, 7);
  if (passwordLibrary_ != 0) {
    FreeLibrary(passwordLibrary_);
    passwordLibrary_ = 0;
    verifyScreenSavePwd_ = nullptr;
  }
  quit_ = 1;
  runLog_.Close();
}
