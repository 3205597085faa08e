// The run loop: one message or one frame per pass, then a short sleep; the preview
// pre-loop; the stop request of SIGTERM / SIGINT / SIGHUP.
#include <csignal>
#include <cstdio>

#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/process_signals.h"
#include "platform/os/user_report.h"
#include "platform/window/messages.h"
#include "settings/registry_store.h"
#include "shell/saver_shell.h"

namespace {
volatile std::sig_atomic_t g_stopRequested = 0;

extern "C" void OnStopSignal(int) { g_stopRequested = 1; }  // nothing else: the loop acts
}  // namespace

void SaverShell::RequestStopFromSignal() { g_stopRequested = 1; }
bool SaverShell::StopRequested() { return g_stopRequested != 0; }

bool SaverShell::LoadShouldStop() {
  if (g_stopRequested != 0) return true;
  if (!hosted_) return false;
  MSG msg{};
  PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
  return !IsWindow(mainWindow_);
}

void SaverShell::RunModeLoop() {
  ReadSettings(settings_);
  ReadAppSettings();
  if (launchFps_) settings_.ShowFPS = 1;
  // The display mode from the settings; the effective choice goes back into the settings
  // in memory (the store is not written here).
  adapters_.SelectMode(static_cast<std::uint32_t>(settings_.Width),
                       static_cast<std::uint32_t>(settings_.Height), settings_.BitCount,
                       settings_.FSAA);
  settings_.Width = static_cast<std::int32_t>(adapters_.width);
  settings_.Height = static_cast<std::int32_t>(adapters_.height);
  settings_.BitCount = BitCountOf(adapters_.format);
  settings_.FSAA = static_cast<std::int32_t>(adapters_.multisampleType);
  // A host ends a hack with SIGTERM; a user at a terminal with Ctrl+C, a closed terminal with
  // SIGHUP. All end the run through Shutdown at the loop's next pass.
  platform::OnStopSignals(OnStopSignal);
  RunLoop();
  DestroyWindow(mainWindow_);
  mainWindow_ = 0;
}

int SaverShell::RunLoop() {
  platformFlag_ = passwordPlatform_.saverAsksPassword;
  SetUpPassword();
  if (mainWindow_ == 0) {
    // Without a window nothing could ever end the run (no input, no close): refuse it.
    if (hostWindow_ != 0 && GetDesktopWindow() != 0 && !IsWindow(hostWindow_)) {
      // The display is there; the host's window id names nothing on it.
      platform::TellUserError(platform::NoSuchHostWindowText(platform::NumberFromWindow(hostWindow_)));
    } else {
      platform::TellUserError(platform::NoSaverWindowText());
    }
    exitCode_ = 1;
    return 0;
  }
  platform::EndProcessWhenDisplayGoes();
  if (!IsWindow(mainWindow_)) {
    // The host took the window away while the run was starting (the preview's host closing
    // at once): that is the end the host asked for, and nothing could end the run later.
    Shutdown();
    return 0;
  }
  if (mode_ != Preview) {
    const int setup = SetUpDevice(mainWindow_);
    if (setup == 1) {
      MessageBoxA(mainWindow_, "Cant get Desktop DisplayMode.", "Error!", MB_ICONERROR);
      exitCode_ = 1;
      return 0;
    }
    if (setup == 2) {
      MessageBoxA(mainWindow_, "Could not find any compatible Direct3D\ndevices.", "Error!",
                  MB_ICONERROR);
      exitCode_ = 1;
      return 0;
    }
    // A stop or a vanished host while loading ends the run at the loop's first pass,
    // without loading the rest (a host that sends SIGTERM waits for us).
    if (device_ != nullptr) {
      LoadDigitGlyphs(device_);
      if (!LoadShouldStop()) LoadScene(device_);
      if (!LoadShouldStop()) AfterSceneLoad(device_);
    }
    if (!LoadShouldStop()) {
      InitSound();
      runLog_.Write("All Data Was Loaded.");
    }
    if (!IsWindow(mainWindow_)) {
      // The host took its window away while we loaded (its destruction is already seen).
      Shutdown();
      return 0;
    }
  }
  SetTimer(mainWindow_, 7, 1000, nullptr);
  quit_ = 0;
  lastMessage_ = 0;
  lastFrameTime_ = timeGetTime();
  MSG msg{};
  while (lastMessage_ != WM_QUIT && quit_ == 0) {
    if (g_stopRequested != 0) {
      g_stopRequested = 0;
      Shutdown();
      break;
    }
    if (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
      lastMessage_ = msg.message;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
      Sleep(2);
    } else {
      if (mode_ != Preview) FrameStep();
      Sleep(static_cast<DWORD>(frameDelayMs_));
    }
  }
  return 0;
}

void SaverShell::RunPreviewPreLoop() {
  previewLoop_ = 1;
  PostMessageA(mainWindow_, WM_USER, 0, 0);
  MSG msg{};
  while (previewLoop_ != 0) {
    const BOOL got = GetMessageA(&msg, mainWindow_, 0, 0);
    if (got == 0) {
      PostQuitMessage(0);  // keep WM_QUIT for the run loop
      break;
    }
    if (got < 0) break;  // nothing can arrive any more (the window is gone)
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}
