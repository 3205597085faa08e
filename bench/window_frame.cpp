// The whole garden-clock scene shown in the saver's full-screen window at 1280 x 720, on X11
// and on Wayland (EGL's Wayland platform): frames per second of the scene's update, its draw
// and the present, with the scene of bench_scene_frame (13:30 on a fixed day, seed 1, 40 ms
// of scene time a frame).
// The headless figure of bench_scene_frame is the same work without a window.
//
//   bench/window_frame.sh                      a private Xvfb and headless sway of 1280 x 720,
//                                              both systems, one table (and the headless row)
//   build/bin/bench_window_frame --x11|--wayland [--frames N]
//                                              one system, on $DISPLAY or $WAYLAND_DISPLAY
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "bench_timing.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/os/clock.h"
#include "platform/window/messages.h"
#include "platform/window/native_windows.h"
#include "scene/clock_scene.h"
#include "shell/saver_shell.h"

namespace {
using bench::Clock;
using bench::CpuMs;
using bench::Ms;

// Reads the window system's events, as the run loop does between frames.
void Pump() {
  MSG msg{};
  while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {
  }
}

int Run(platform::window::NativeWindows system, const char* name, int frames) {
  platform::window::PreferNativeWindows(system);
  SYSTEMTIME at{};
  platform::ParseLocalTime("2009-03-05 13:30:00", at);
  platform::SetLocalTimeOverride(at, /*frozen=*/true);

  auto scene = std::make_unique<ClockScene>();
  scene->SetRandomSeed(1);
  auto app = std::make_unique<SaverShell>(*scene);
  LaunchDecision launch;
  launch.mode = Saver;
  app->StartUp(0, launch);
  if (app->mainWindow() == 0) {
    std::fprintf(stderr, "bench_window_frame: no full-screen window on %s\n", name);
    return 1;
  }
  FrameHost& host = app->frameHost();
  host.adapters().SelectMode(1280, 720, 32, 0);
  if (host.SetUpDevice(app->mainWindow(), false) != 0 || host.device() == nullptr) {
    std::fprintf(stderr, "bench_window_frame: no device on %s's window\n", name);
    return 1;
  }
  IDirect3DDevice8* device = host.device();
  host.LoadDigitGlyphs();
  scene->Load(device, app->SceneContextNow());
  auto frame = [&] {
    platform::AdvanceLocalTimeOverride(40);
    host.UpdateScene(40.0f);
    host.DrawFrame();  // ends with Present into the window
    Pump();
  };
  for (int i = 0; i < 25; ++i) frame();  // warm-up: caches, first cut
  GfxImage drained;
  ReadBackBuffer(device, &drained);
  const Clock::time_point start = Clock::now();
  const double cpuStart = CpuMs();
  for (int i = 0; i < frames; ++i) frame();
  ReadBackBuffer(device, &drained);
  const double frameMs = Ms(start, Clock::now()) / frames;
  const double cpuMs = (CpuMs() - cpuStart) / frames;
  std::printf("%-8s %ux%u back buffer, %d frames: %7.2f ms a frame = %5.1f fps (processor %.2f ms "
              "a frame, all threads)\n",
              name, host.presentParams().BackBufferWidth, host.presentParams().BackBufferHeight,
              frames, frameMs, 1000.0 / frameMs, cpuMs);
  std::printf("table-row %s %.1f %.2f\n", name, 1000.0 / frameMs, cpuMs);
  app->Shutdown();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  int frames = 100;
  const char* system = nullptr;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--x11") == 0 || std::strcmp(argv[i], "--wayland") == 0) {
      system = argv[i] + 2;
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else {
      system = nullptr;
      break;
    }
  }
  if (system == nullptr || frames <= 0) {
    std::fprintf(stderr, "usage: bench_window_frame --x11|--wayland [--frames N]\n");
    return 2;
  }
  using platform::window::NativeWindows;
  return std::strcmp(system, "x11") == 0 ? Run(NativeWindows::X11, "X11", frames)
                                          : Run(NativeWindows::Wayland, "Wayland", frames);
}
