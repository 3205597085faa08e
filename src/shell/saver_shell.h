// SaverShell: the screensaver framework. It owns the run mode, the settings, the windows,
// the message handling and the frame loop; the application derives from it and plugs its
// scene, sound and dialog controls into the hooks below (in slot order).
//
// Life of a process:
//   app.StartUp(instance, launch)   // captions, command line, log, checks, windows
//   app.Run()                       // by mode: dialog, password change, or the run loop
#pragma once
#include <cstdint>

#include "frame_host/adapter_list.h"
#include "frame_host/readout_layout.h"
#include "frame_host/readout_text.h"
#include "gpu_tables/texture_ref.h"
#include "platform/gfx/d3d8.h"
#include "platform/os/types.h"
#include "platform/window/bitmap.h"
#include "settings/defaults_table.h"
#include "settings/saver_settings.h"
#include "settings/ui_text_table.h"
#include "shell/launch_options.h"
#include "shell/monitor_record.h"
#include "shell/password_platform.h"
#include "diagnostics/run_log.h"
#include "shell/saver_mode.h"

class SaverShell {
 public:
  SaverShell();
  virtual ~SaverShell();
  SaverShell(const SaverShell&) = delete;
  SaverShell& operator=(const SaverShell&) = delete;

  // ---- hooks, in slot order ------------------------------------------------------------
  virtual void InitDefaults() {}
  virtual void ReadAppSettings() {}
  virtual void WriteAppSettings() {}
  virtual void ResetAppSettings() {}
  virtual void UpdateAppControls(HWND /*dialog*/) {}
  virtual LRESULT AppDialogProc(HWND /*dialog*/, UINT /*message*/, WPARAM, LPARAM) { return 0; }
  virtual LRESULT DefaultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  virtual void InitSound() {}
  virtual void StopSound() {}
  virtual void BeforeWindows() {}
  virtual HRESULT RestoreDeviceState(IDirect3DDevice8* device);
  virtual HRESULT DrawLoadingScreen(IDirect3DDevice8* device);
  virtual HRESULT LoadScene(IDirect3DDevice8* /*device*/) { return S_OK; }
  virtual HRESULT AfterSceneLoad(IDirect3DDevice8* /*device*/) { return S_OK; }
  virtual HRESULT FrameMove(IDirect3DDevice8* device, float elapsedMs);
  virtual HRESULT Render(IDirect3DDevice8* device);
  virtual HRESULT ReleaseDeviceObjects() { return S_OK; }

  // ---- the two start-up phases ---------------------------------------------------------
  // `launch` is what RunProcess decided from the command line on either platform (mode, host
  // window, hosting).
  void StartUp(HINSTANCE instance, const LaunchDecision& launch);
  int Run();

  // 0 after a normal run, 1 when the requested run could not start (reason already shown).
  int ExitCode() const { return exitCode_; }

  SaverMode mode() const { return mode_; }
  HWND hostWindow() const { return hostWindow_; }
  bool okToRun() const { return okToRun_; }
  const SaverSettings& settings() const { return settings_; }
  const SaverSettings& defaultSettings() const { return defaultSettings_; }
  const UiTextTable& captions() const { return captions_; }
  RunLog& runLog() { return runLog_; }

  // ---- device and frame loop (implemented in frame_host/) ----------------------------------
  // Creates the device on the main window from the adapter choice and the settings, with the
  // conservative fallback; 0, 1 (desktop mode unreadable) or 2 (no device).
  int SetUpDevice(HWND mainWindow);
  // One timed frame: E_FAIL without a device, the cooperative level's code while the device
  // is lost or was just reset, else S_OK.
  HRESULT FrameStep();
  void LoadDigitGlyphs(IDirect3DDevice8* device);
  void DrawReadout(IDirect3DDevice8* device);
  // Timer 7: the frames of the last second become the frames-per-second figure.
  void TickFramesPerSecond() {
    framesPerSecond_ = framesThisSecond_;
    framesThisSecond_ = 0;
  }
  IDirect3DDevice8* device() const { return device_; }
  AdapterList& adapters() { return adapters_; }
  std::uint32_t framesPerSecond() const { return framesPerSecond_; }
  std::uint32_t framesThisSecond() const { return framesThisSecond_; }
  std::uint32_t frameParity() const { return frameParity_; }
  const D3DPRESENT_PARAMETERS& presentParams() const { return presentParams_; }

  // ---- windows, messages and loops -----------------------------------------------------
  // The monitor table: every display device but mirroring drivers, 9 at most.
  void EnumerateMonitors();
  // Registers the class "Marwick 3D SS" and creates the window(s) of the mode; S_OK or E_FAIL.
  HRESULT CreateSaverWindows();
  // The instance window handler: every window of the class ends up here.
  LRESULT WindowHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // An input asks the saver to end: 1 when it ended (after Shutdown), 0 when it goes on.
  int RequestQuit();
  // Stops the sound, releases the device and textures, kills timer 7, frees the password
  // library, sets the quit flag and closes the run log, in that order.
  void Shutdown();
  // Modes Preview, Saver and Test: device and scene (not in Preview), then messages and
  // frames until the quit flag or WM_QUIT. Returns 0.
  int RunLoop();
  // Mode Preview, before Run: pumps the main window's messages until timer 1's first tick.
  void RunPreviewPreLoop();
  // Mode ChangePassword: the system's change dialog, owned by the host window.
  void ChangeSaverPassword();
  // --snapshot: the scene on a headless device, stepped and written as a PNG, instead of
  // StartUp and Run (snapshot_run.h). 0, or 1 after a one-line reason on stderr.
  int RunSnapshot(const SnapshotRequest& request);
  // The headless device of a snapshot or benchmark: Direct3D, settings, a width x height
  // device on no window, the tables, gamma, device state, loading screen and read-out
  // digits, as the run loop prepares them. 0, or 1 after a reason on stderr.
  int StartHeadless(std::uint32_t width, std::uint32_t height);
  // SIGTERM / SIGINT arrived: the run loop ends through Shutdown at its next pass.
  static void RequestStopFromSignal();
  // A stop signal waits for the loop: long steps before it (the scene load) end early.
  static bool StopRequested();
  // Between the load's steps: a stop signal came, or the host destroyed the window of a
  // hosted run (its events are taken in, not dispatched). The run then ends at the loop.
  bool LoadShouldStop();

  HWND mainWindow() const { return mainWindow_; }
  int monitorCount() const { return monitorCount_; }
  const MonitorRecord& monitor(int i) const { return monitors_[i]; }
  bool quitRequested() const { return quit_ != 0; }
  std::int32_t mouseMoveAllowance() const { return mouseMoveAllowance_; }
  bool hosted() const { return hosted_; }

 protected:
  // Mode Config: the configuration dialog, owned by the host window; OK saves the settings.
  void ShowConfigDialog();
  // Password set-up of the run loop (mode Saver, and only where the saver asks itself).
  void SetUpPassword();
  // Shows the system's password dialog: true when the saver may end.
  bool PasswordAccepted();
  // Modes Preview, Saver and Test in Run: settings, mode choice, run loop, main window gone.
  void RunModeLoop();

  SaverMode mode_ = Config;
  HWND hostWindow_ = 0;
  bool hosted_ = false;
  HINSTANCE instance_ = 0;
  HWND mainWindow_ = 0;
  std::uint8_t quit_ = 0;
  std::uint8_t okToRun_ = 1;
  std::uint8_t logSwitch_ = 0;  // no run log in this product

  DefaultsTable defaultsTable_;
  SaverSettings defaultSettings_{};
  SaverSettings settings_{};
  std::uint8_t useBumpWaterDefault_ = 0;
  UiTextTable captions_;
  RunLog runLog_;

  std::int32_t mouseMoveAllowance_ = 30;
  std::uint32_t frameParity_ = 1;
  IDirect3DDevice8* device_ = nullptr;

  // Device and frame state (device/).
  AdapterList adapters_;
  D3DPRESENT_PARAMETERS presentParams_{};
  double lastFrameTime_ = 0;  // ms of timeGetTime; a double keeps every millisecond
  std::uint32_t framesThisSecond_ = 0;
  std::uint32_t framesPerSecond_ = 0;
  ReadoutLayout readout_;
  TextureRef digitGlyphs_[kGlyphCount];
  int screenQuad_ = -1;  // vertex-buffer table slot of the overlay quad

  // Windows, loops and password (shell/).
  MonitorRecord monitors_[kMaxMonitors]{};
  int monitorCount_ = 0;
  std::int32_t previewLoop_ = 0;
  bool platformFlag_ = false;  // the saver asks for the password itself (never on Linux)
  PasswordPlatform passwordPlatform_;
  HMODULE passwordLibrary_ = 0;
  VerifyScreenSavePwdFn verifyScreenSavePwd_ = nullptr;
  HBITMAP previewBitmap_ = 0;
  UINT lastMessage_ = 0;
  int frameDelayMs_ = 2;  // the pause after a frame (-delay may lengthen it)
  bool launchFps_ = false;  // -fps: show the frames-per-second read-out

  int exitCode_ = 0;
};

// The one application object, for the window procedure. Set by the constructor.
extern SaverShell* g_saverShell;
