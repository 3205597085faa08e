// Scene: what the shell and the frame host drive. The application implements it and gets
// everything it needs of the shell as arguments; it never reaches into the shell.
//
// Life of a scene in a run (the shell's order):
//   InitDefaults, ReadAppSettings           settings beside the shared record
//   RestoreDeviceState                      after the device is made and after each reset
//   Load, then StartSound                   once per run
//   Update, Draw                            every frame (the frame host's loop step)
//   StopSound, Release                      at shutdown
//
// The defaults are the framework's own scene: a blue screen under the read-out.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/gfx/d3d8.h"
#include "platform/os/types.h"
#include "world/frame_view.h"

class DefaultsTable;
class RunLog;
struct SaverSettings;

// What the shell lends the scene for its load and its sound; none of it is the scene's.
struct SceneContext {
  const SaverSettings* settings = nullptr;
  HWND window = 0;  // the main window: the sound's focus window
  D3DFORMAT backBufferFormat = D3DFMT_UNKNOWN;
  D3DFORMAT depthFormat = D3DFMT_UNKNOWN;
  RunLog* log = nullptr;
  // Asked between the load's steps: true when the run is ending (a stop signal, or the
  // host took its window away), and the rest of the load is not worth doing.
  std::function<bool()> shouldStop;
};

// The time one update covers: the milliseconds since the last one.
struct FrameClock {
  float elapsedMs = 0;
};

class Scene {
 public:
  virtual ~Scene() = default;

  // ---- its own settings, beside the shared record ------------------------------------
  virtual void InitDefaults(const DefaultsTable& /*table*/) {}
  virtual void ReadAppSettings() {}
  virtual void WriteAppSettings() {}
  virtual void ResetAppSettings() {}
  virtual void UpdateAppControls(HWND /*dialog*/) {}
  virtual LRESULT AppDialogProc(HWND /*dialog*/, UINT, WPARAM, LPARAM) { return 0; }

  // ---- device and frames ---------------------------------------------------------------
  virtual HRESULT RestoreDeviceState(IDirect3DDevice8* device);
  // E_ABORT when context.shouldStop() said so between steps.
  virtual HRESULT Load(IDirect3DDevice8* /*device*/, const SceneContext& /*context*/) {
    return S_OK;
  }
  // Moves the scene on by `clock` and leaves the camera of the frame in `view`. A device
  // that needs a reset returns D3DERR_DEVICENOTRESET: the time until then is no frame's.
  virtual HRESULT Update(IDirect3DDevice8* device, const FrameClock& clock, FrameView& view);
  // The scene seen through `view`, inside an open scene of the device; the frame host draws
  // the read-out over it and presents. False when nothing was drawn: nothing new is presented.
  virtual bool Draw(IDirect3DDevice8* device, const FrameView& view);
  virtual void Release() {}

  // ---- sound ---------------------------------------------------------------------------
  virtual void StartSound(const SceneContext& /*context*/) {}
  virtual void StopSound(const SceneContext& /*context*/) {}
};
