// The run loop: one message or one frame per pass, frames paced by the frame-rate limit and
// waits cut short by messages; the load before it; the stop request of SIGTERM / SIGINT / SIGHUP.
#include <csignal>
#include <cstdio>

#include "platform/os/clock.h"
#include "platform/os/message_box.h"
#include "platform/os/process_signals.h"
#include "platform/os/user_report.h"
#include "platform/window/messages.h"
#include "platform/gfx/gfx_scene_picture.h"
#include "settings/frame_rate_limit.h"
#include "settings/registry_store.h"
#include "shell/saver_shell.h"

namespace {
volatile std::sig_atomic_t g_stopRequested = 0;
// How long the loop waits while nothing it draws would be seen, unless a message or a window
// coming into view ends the wait sooner: what a monitor that is put back on without an event
// (X11's DPMS) waits at most.
constexpr DWORD kUnseenWaitMs = 100;

extern "C" void OnStopSignal(int) { g_stopRequested = 1; }  // nothing else: the loop acts
}  // namespace

void SaverShell::RequestStopFromSignal() { g_stopRequested = 1; }
bool SaverShell::StopRequested() { return g_stopRequested != 0; }

bool SaverShell::LoadShouldStop() {
  if (g_stopRequested != 0) return true;
  if (!session_.hosted) return false;
  MSG msg{};
  PeekMessageA(&msg, 0, 0, 0, PM_NOREMOVE);
  return !IsWindow(windows_.mainWindow());
}

bool SaverShell::FramesSeen() const {
  return !monitorOff_ && platform::WindowSeen(windows_.mainWindow());
}

void SaverShell::RunModeLoop() {
  SaverSettings& settings = session_.settings;
  ReadSettings(settings);
  scene_.ReadAppSettings();
  if (session_.showFps) settings.ShowFPS = 1;
  // The display mode from the settings; the effective choice goes back into the settings
  // in memory (the store is not written here).
  AdapterList& adapters = frameHost_.adapters();
  adapters.SelectMode(static_cast<std::uint32_t>(settings.Width),
                      static_cast<std::uint32_t>(settings.Height), settings.BitCount,
                      settings.FSAA);
  settings.Width = static_cast<std::int32_t>(adapters.width);
  settings.Height = static_cast<std::int32_t>(adapters.height);
  settings.BitCount = BitCountOf(adapters.format);
  settings.FSAA = static_cast<std::int32_t>(adapters.multisampleType);
  // The frame-rate limit paces the loop, and the render scale of a software renderer aims at
  // it (a run without a limit keeps the scale's own 30 frames a second).
  std::uint32_t limit = kFrameRateLimitDefault;
  if (session_.maxFps >= 0) {
    limit = static_cast<std::uint32_t>(session_.maxFps);
  } else {
    ReadFrameRateLimit(limit);  // a damaged value: the default
  }
  frameHost_.SetFramePacing(limit, session_.frameDelayMs);
  RenderScaleSetting scale = GetRenderScaleSetting();
  scale.budgetFps = static_cast<float>(limit != kFrameRateLimitNone ? limit : kFrameRateLimitDefault);
  SetRenderScaleSetting(scale);
  // A host ends a hack with SIGTERM; a user at a terminal with Ctrl+C, a closed terminal with
  // SIGHUP. All end the run through Shutdown at the loop's next pass.
  platform::OnStopSignals(OnStopSignal);
  RunLoop();
  DestroyWindow(windows_.mainWindow());
  windows_.Forget();
}

int SaverShell::PrepareRun() {
  const HWND mainWindow = windows_.mainWindow();
  const int setup = frameHost_.SetUpDevice(mainWindow, session_.mode == Preview || session_.mode == Test);
  if (setup == 1) {
    MessageBoxA(mainWindow, "Cant get Desktop DisplayMode.", "Error!", MB_ICONERROR);
    exitCode_ = 1;
    return 1;
  }
  if (setup == 2) {
    MessageBoxA(mainWindow, "Could not find any compatible Direct3D\ndevices.", "Error!",
                MB_ICONERROR);
    exitCode_ = 1;
    return 1;
  }
  // A stop or a vanished host while loading ends the run at the loop's first pass,
  // without loading the rest (a host that sends SIGTERM waits for us).
  IDirect3DDevice8* device = frameHost_.device();
  if (device != nullptr) {
    frameHost_.LoadDigitGlyphs();
    if (!LoadShouldStop()) scene_.Load(device, SceneContextNow());
  }
  if (!LoadShouldStop()) {
    scene_.StartSound(SceneContextNow());
    session_.log.Write("All Data Was Loaded.");
  }
  if (!IsWindow(mainWindow)) {
    // The host took its window away while we loaded (its destruction is already seen).
    Shutdown();
    return 1;
  }
  return 0;
}

int SaverShell::RunLoop() {
  password_.SetUp(session_.mode);
  const HWND mainWindow = windows_.mainWindow();
  const HWND hostWindow = session_.hostWindow;
  if (mainWindow == 0) {
    // Without a window nothing could ever end the run (no input, no close): refuse it.
    if (hostWindow != 0 && GetDesktopWindow() != 0 && !IsWindow(hostWindow)) {
      // The display is there; the host's window id names nothing on it.
      platform::TellUserError(platform::NoSuchHostWindowText(platform::NumberFromWindow(hostWindow)));
    } else {
      platform::TellUserError(platform::NoSaverWindowText());
    }
    exitCode_ = 1;
    return 0;
  }
  platform::EndProcessWhenDisplayGoes();
  if (!IsWindow(mainWindow)) {
    // The host took the window away while the run was starting (the preview's host closing
    // at once): that is the end the host asked for, and nothing could end the run later.
    Shutdown();
    return 0;
  }
  if (session_.mode != Preview && PrepareRun() != 0) return 0;
  SetTimer(mainWindow, 7, 1000, nullptr);
  quit_ = 0;
  lastMessage_ = 0;
  frameHost_.RestartClock();
  bool unseen = false;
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
    } else if (session_.mode == Preview) {
      // No frames: the pause, cut short by any message.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(session_.frameDelayMs),
                                QS_ALLINPUT);
    } else if (!FramesSeen()) {
      // Nothing drawn now would be seen: no frame, and the time until one is seen again is
      // no frame's time. A window coming into view ends the wait at once.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, kUnseenWaitMs, QS_ALLINPUT);
      unseen = true;
    } else if (const std::uint32_t wait = frameHost_.MsUntilNextFrame(); wait > 0) {
      // Until the next frame is due; a message ends the wait at once.
      MsgWaitForMultipleObjects(0, nullptr, FALSE, wait, QS_ALLINPUT);
    } else {
      if (unseen) frameHost_.RestartClock();
      unseen = false;
      frameHost_.FrameStep();
    }
  }
  return 0;
}
