// SaverWindows: the monitor table and the windows of the run's mode (one per monitor for the
// saver, a child of the host for the preview, a small framed one for the test, or the host's
// own window for a hosted run), and the preview's picture and pre-loop.
#pragma once
#include "platform/os/types.h"
#include "platform/window/bitmap.h"
#include "shell/monitor_record.h"
#include "shell/saver_mode.h"

class SaverWindows {
 public:
  SaverWindows() = default;
  SaverWindows(const SaverWindows&) = delete;
  SaverWindows& operator=(const SaverWindows&) = delete;

  // Every display device but mirroring drivers, 9 at most.
  void EnumerateMonitors();
  // Registers the class "Marwick 3D SS" and creates the window(s) of `mode`; S_OK or E_FAIL.
  HRESULT Create(SaverMode mode, HWND hostWindow, bool hosted, HINSTANCE instance);
  // The main window is gone (destroyed by us at the end, or by its host).
  void Forget() { mainWindow_ = 0; }
  // Mode Preview, before the run: pumps the main window's messages until timer 1's first
  // tick (EndPreviewPreLoop).
  void RunPreviewPreLoop();
  void EndPreviewPreLoop() { previewLoop_ = 0; }
  // WM_CREATE of a preview window: its picture, once.
  void LoadPreviewPicture(HINSTANCE instance);
  // WM_PAINT of a preview window.
  void PaintPreview(HWND window) const;

  HWND mainWindow() const { return mainWindow_; }
  int monitorCount() const { return monitorCount_; }
  const MonitorRecord& monitor(int i) const { return monitors_[i]; }
  bool previewLoopRunning() const { return previewLoop_ != 0; }
  HBITMAP previewPicture() const { return previewBitmap_; }

 private:
  MonitorRecord monitors_[kMaxMonitors]{};
  int monitorCount_ = 0;
  HWND mainWindow_ = 0;
  std::int32_t previewLoop_ = 0;
  HBITMAP previewBitmap_ = 0;
};
