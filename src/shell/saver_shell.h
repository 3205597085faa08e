// SaverShell: the screensaver framework. It drives a Scene through a run and owns the
// objects that make a run: the session (how it was launched, the settings), the windows,
// the password and the frame host. It handles the windows' messages and runs the loop.
//
// Life of a process:
//   ClockScene scene;
//   SaverShell app(scene);
//   app.StartUp(instance, launch)   // captions, log, Direct3D, checks, windows
//   app.Run()                       // by mode: dialog, password change, or the run loop
#pragma once
#include <cstdint>

#include "frame_host/frame_host.h"
#include "frame_host/scene.h"
#include "platform/os/types.h"
#include "shell/launch_options.h"
#include "shell/saver_password.h"
#include "shell/saver_session.h"
#include "shell/saver_windows.h"
#include "shell/snapshot_run.h"

class SaverShell {
 public:
  explicit SaverShell(Scene& scene);
  ~SaverShell();
  SaverShell(const SaverShell&) = delete;
  SaverShell& operator=(const SaverShell&) = delete;

  // ---- the two start-up phases ---------------------------------------------------------
  // `launch` is what RunProcess decided from the command line on either platform (mode, host
  // window, hosting).
  void StartUp(HINSTANCE instance, const LaunchDecision& launch);
  int Run();

  // 0 after a normal run, 1 when the requested run could not start (reason already shown).
  int ExitCode() const { return exitCode_; }
  bool okToRun() const { return okToRun_; }

  // ---- messages and loops --------------------------------------------------------------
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
  // What the scene is lent for its load and its sound.
  SceneContext SceneContextNow();

  SaverSession& session() { return session_; }
  SaverWindows& windows() { return windows_; }
  SaverPassword& password() { return password_; }
  FrameHost& frameHost() { return frameHost_; }
  Scene& scene() { return scene_; }
  HWND mainWindow() const { return windows_.mainWindow(); }
  bool quitRequested() const { return quit_ != 0; }
  std::int32_t mouseMoveAllowance() const { return mouseMoveAllowance_; }

 private:
  // Mode Config: the configuration dialog, owned by the host window; OK saves the settings.
  void ShowConfigDialog();
  // Modes Preview, Saver and Test in Run: settings, mode choice, run loop, main window gone.
  void RunModeLoop();
  // The device, the read-out digits, the scene and its sound: 0, or 1 when the run ends.
  int PrepareRun();
  // A frame drawn now would be seen: the monitor is on and a window of ours shows.
  bool FramesSeen() const;

  Scene& scene_;
  SaverSession session_;
  SaverWindows windows_;
  SaverPassword password_;
  FrameHost frameHost_;

  std::uint8_t quit_ = 0;
  std::uint8_t okToRun_ = 1;
  std::int32_t mouseMoveAllowance_ = 30;
  bool monitorOff_ = false;  // WM_SYSCOMMAND SC_MONITORPOWER put the monitor to sleep
  UINT lastMessage_ = 0;
  int exitCode_ = 0;
};

// The one application object, for the window procedure. Set by the constructor.
extern SaverShell* g_saverShell;
