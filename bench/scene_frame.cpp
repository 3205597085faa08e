// The whole garden-clock scene on the headless OpenGL device at 13:30 on a fixed day (sun,
// flare and all eight butterflies out), seed 1, 40 ms of scene time per frame. Each run is a
// process of its own, so that its peak memory is its own:
//   - 800 x 600 at full scale: start-up, scene load, first presented frame, frames per second,
//     update, present, each render pass (the same frame with all passes and with that pass
//     off), and a run of frames with a camera cut in it (each frame drained and timed);
//   - 1280 x 720 at render scale 0.5: the same, with the processor time per frame and its part
//     at full resolution;
//   - 800 x 600, 1280 x 720 and 1920 x 1080 at the adaptive render scale: frames are drawn
//     until the scale has held for 5 s (at most 40 s), then frames per second at that scale;
//   - the memory floor: the device made and frames presented, no scene loaded (1280 x 720);
//   - every run loads the scene a second time in the same process (the second start); the
//     texture cache is a folder of the bench's own, empty before the first run's first start
//     (cache cold) and filled from then on (cache warm).
// Then one line per figure, for scripts.
//
//   build/bin/bench_scene_frame                    every run, then the figures
//   build/bin/bench_scene_frame --size 800x600 [--scale auto|S] [--frames N] [--cache DIR]
//   build/bin/bench_scene_frame --floor 1280x720
//
// Drawing is asynchronous (Present only flushes), so times are throughput over runs of
// consecutive frames, started after a read-back has drained the queue: what a saver that
// draws back to back gets.
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "gpu_tables/texture_table.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gfx_scene_picture.h"
#include "platform/os/clock.h"
#include "scene/clock_scene.h"
#include "support/clock_scene_inside.h"
#include "shell/saver_shell.h"

namespace {
using bench::Clock;
using bench::CpuMs;
using bench::Ms;

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

// Waits until everything queued has been drawn.
void Drain(IDirect3DDevice8* device) {
  GfxImage image;
  ReadBackBuffer(device, &image);
}

struct PassRow {
  const char* name;
  std::uint32_t bit;
};
constexpr PassRow kPasses[] = {
    {"sky", kPassSky},       {"sun / moon", kPassSunMoon}, {"object map", kPassObjectMap},
    {"clock", kPassClock},   {"terrain", kPassTerrain},    {"grass", kPassGrass},
    {"lens flare", kPassFlare},
};
constexpr int kPassCount = static_cast<int>(sizeof kPasses / sizeof kPasses[0]);

double PeakMb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

// Frames of the scene, each drained and timed, with a cut in the middle: the longest frame
// against the median one. redraw: the old shot drawn again into the fade's texture, the way a
// device without a kept picture does it.
// Also the same in processor time (*cpuRatio), which other processes on the machine disturb less.
double CutRatio(ClockScene& app, FrameHost& frames, IDirect3DDevice8* device, const std::function<void()>& step,
                bool redraw, double* cpuRatio) {
  constexpr int kFrames = 31, kCutAt = 15;
  std::vector<double> times, cpu;
  for (int i = 0; i < kFrames; ++i) {
    Drain(device);
    const Clock::time_point a = Clock::now();
    const double c = CpuMs();
    step();
    if (i == kCutAt) {
      if (redraw) {
        app.CaptureScene(device);
        Inside(app).shotFade.Start();
      } else {
        app.BeginTransition(device);
      }
    }
    frames.DrawFrame();
    Drain(device);
    times.push_back(Ms(a, Clock::now()));
    cpu.push_back(CpuMs() - c);
  }
  Inside(app).shotFade.alpha = 0;
  *cpuRatio = *std::max_element(cpu.begin(), cpu.end()) / Median(cpu);
  return *std::max_element(times.begin(), times.end()) / Median(times);
}

// Processor time per frame, frames drawn back to back (one drain at the end), best of 3 runs:
// whole frames (update and render), and frames with no scene pass, which leaves the work at
// full resolution that does not shrink with the render scale (scale-up, read-outs, the copy to
// the screen; the scaled scene's clear is in it too, small).
struct FrameCpu {
  double all = 1e30, fullResolution = 1e30;
};
FrameCpu FrameCpuParts(ClockScene& app, FrameHost& host, IDirect3DDevice8* device,
                       const std::function<void()>& step, int frames) {
  auto run = [&](std::uint32_t mask, bool update) {
    Inside(app).passMask = mask;
    Drain(device);
    const double c0 = CpuMs();
    for (int i = 0; i < frames; ++i) {
      if (update) step();
      host.DrawFrame();
    }
    Drain(device);
    return (CpuMs() - c0) / frames;
  };
  FrameCpu best;
  for (int t = 0; t < 3; ++t) {
    best.all = std::min(best.all, run(kAllPasses, true));
    best.fullResolution = std::min(best.fullResolution, run(0, false));
  }
  Inside(app).passMask = kAllPasses;
  return best;
}

// A start of the saver: the device, the scene load and the first presented frame.
struct Start {
  std::unique_ptr<ClockScene> app;
  std::unique_ptr<SaverShell> shell;
  double startUpMs = 0, loadMs = 0, loadCpuMs = 0, firstFrameMs = 0, totalMs = 0;
  int cacheHits = 0;
};

bool StartSaver(std::uint32_t width, std::uint32_t height, const std::string& cache, Start* s) {
  s->app = std::make_unique<ClockScene>();
  s->app->SetRandomSeed(1);
  g_textureTable.cacheFolder = cache;
  const Clock::time_point t0 = Clock::now();
  s->shell = std::make_unique<SaverShell>(*s->app);
  if (s->shell->StartHeadless(width, height) != 0) return false;
  FrameHost& frames = s->shell->frameHost();
  IDirect3DDevice8* device = frames.device();
  const Clock::time_point tDevice = Clock::now();
  const double cpuDevice = CpuMs();
  s->app->Load(device, s->shell->SceneContextNow());
  const Clock::time_point tLoaded = Clock::now();
  s->loadCpuMs = CpuMs() - cpuDevice;
  s->cacheHits = g_textureTable.cacheHits;
  frames.UpdateScene(0.0f);
  frames.DrawFrame();
  Drain(device);
  const Clock::time_point tFirst = Clock::now();
  s->startUpMs = Ms(t0, tDevice);
  s->loadMs = Ms(tDevice, tLoaded);
  s->firstFrameMs = Ms(tLoaded, tFirst);
  s->totalMs = Ms(t0, tFirst);
  return true;
}

void StopSaver(Start* s) {
  s->shell->Shutdown();
  s->shell.reset();
  s->app.reset();
  g_textureTable.Reset();
}

// One process's run: a size at a render scale. Prints its list and "figure" lines.
int RunOneSize(std::uint32_t width, std::uint32_t height, const RenderScaleSetting& scale, int frames,
               const std::string& cache) {
  SYSTEMTIME at{};
  platform::ParseLocalTime("2009-03-05 13:30:00", at);
  platform::SetLocalTimeOverride(at, /*frozen=*/true);
  SetRenderScaleSetting(scale);

  Start first;
  if (!StartSaver(width, height, cache, &first)) return 1;
  ClockScene* app = first.app.get();
  FrameHost* host = &first.shell->frameHost();
  IDirect3DDevice8* device = host->device();

  auto step = [&] {
    platform::AdvanceLocalTimeOverride(40);
    host->UpdateScene(40.0f);
  };
  for (int i = 0; i < 25; ++i) {  // warm-up: caches, first cut
    step();
    host->DrawFrame();
  }
  // The adaptive scale settles: frames until it has held for 5 s, at most 40 s.
  double settleSeconds = 0;
  if (scale.automatic) {
    const Clock::time_point s0 = Clock::now();
    Clock::time_point held = s0;
    float current = CurrentRenderScale(device);
    while (Ms(held, Clock::now()) < 5000 && Ms(s0, Clock::now()) < 40000) {
      step();
      host->DrawFrame();
      if (CurrentRenderScale(device) != current) {
        current = CurrentRenderScale(device);
        held = Clock::now();
      }
    }
    settleSeconds = Ms(s0, held) / 1000.0;
  }

  // Whole frames back to back; the update is timed on its own inside them.
  Drain(device);
  std::vector<double> update;
  update.reserve(static_cast<std::size_t>(frames));
  const Clock::time_point loopStart = Clock::now();
  const double cpuStart = CpuMs();
  for (int i = 0; i < frames; ++i) {
    const Clock::time_point a = Clock::now();
    step();
    update.push_back(Ms(a, Clock::now()));
    host->DrawFrame();
  }
  Drain(device);
  const double frameMs = Ms(loopStart, Clock::now()) / frames;
  const double frameCpuMs = (CpuMs() - cpuStart) / frames;
  const float scaleUsed = CurrentRenderScale(device);

  std::printf("\n%ux%u, render scale %s  (%s)\n", width, height, scale.automatic ? "auto" : "fixed",
              host->adapters().Selected().identifier.Description);
  std::printf("  start-up (Direct3D, device, loading screen, digits)  %8.1f ms\n", first.startUpMs);
  std::printf("  scene load (Load)                                     %8.1f ms  (%d textures from the cache)\n",
              first.loadMs, first.cacheHits);
  std::printf("    processor time of the scene load, all threads        %8.1f ms\n", first.loadCpuMs);
  std::printf("  first frame (update + draw, drawn)                   %8.1f ms\n", first.firstFrameMs);
  std::printf("  start to first presented frame                        %8.1f ms\n", first.totalMs);
  if (scale.automatic) {
    std::printf("  render scale settled on %.2f after %.1f s\n", scaleUsed, settleSeconds);
  }
  std::printf("  frame (update + draw), %d frames back to back       %8.2f ms  = %.1f fps  (scale %.2f)\n",
              frames, frameMs, 1000.0 / frameMs, scaleUsed);
  std::printf("    processor time per frame, all threads                %8.2f ms\n", frameCpuMs);
  std::printf("    update (Update), median                             %8.2f ms\n", Median(update));

  if (!scale.automatic) {
    // Present of the kept frame, back to back.
    constexpr int kPresents = 30;
    Drain(device);
    const Clock::time_point p0 = Clock::now();
    for (int i = 0; i < kPresents; ++i) device->Present(nullptr, nullptr, 0, nullptr);
    Drain(device);
    std::printf("    present of a kept frame                             %8.2f ms\n",
                Ms(p0, Clock::now()) / kPresents);

    const FrameCpu parts = FrameCpuParts(*app, *host, device, step, frames);
    std::printf("    processor time per frame, back to back, best of 3    %8.2f ms\n", parts.all);
    std::printf("    its full-resolution part (frames with no scene pass) %8.2f ms\n", parts.fullResolution);
    std::printf("figure cpuframe %.2f %.2f\n", parts.all, parts.fullResolution);

    // Passes: at several moments, the same state rendered with every pass and with one off,
    // each render drained and timed on its own (the read-back is in every figure alike and
    // cancels in the differences). The best of a few tries keeps other processes out.
    constexpr int kMoments = 6, kTries = 3;
    std::vector<double> all, bareRuns, cost[kPassCount], allCpu, bareCpu, costCpu[kPassCount];
    struct Timing {
      double wall, cpu;
    };
    auto timedRender = [&](std::uint32_t mask) {
      Inside(*app).passMask = mask;
      Timing best{1e30, 1e30};
      for (int t = 0; t < kTries; ++t) {
        Drain(device);
        const Clock::time_point r0 = Clock::now();
        const double c0 = CpuMs();
        host->DrawFrame();
        Drain(device);
        best.wall = std::min(best.wall, Ms(r0, Clock::now()));
        best.cpu = std::min(best.cpu, CpuMs() - c0);
      }
      return best;
    };
    for (int m = 0; m < kMoments; ++m) {
      for (int i = 0; i < 25; ++i) step();  // one second on: another view, other butterflies
      const Timing full = timedRender(kAllPasses);
      all.push_back(full.wall);
      allCpu.push_back(full.cpu);
      for (int p = 0; p < kPassCount; ++p) {
        const Timing without = timedRender(kAllPasses & ~kPasses[p].bit);
        cost[p].push_back(full.wall - without.wall);
        costCpu[p].push_back(full.cpu - without.cpu);
      }
      const Timing bareTiming = timedRender(0);
      bareRuns.push_back(bareTiming.wall);
      bareCpu.push_back(bareTiming.cpu);
    }
    Inside(*app).passMask = kAllPasses;
    std::printf("    render of one frame, drained, all passes, median    %8.2f ms  (processor %.2f ms)\n",
                Median(all), Median(allCpu));
    std::printf("    the same with no scene pass (clear, overlays, ...)  %8.2f ms  (processor %.2f ms)\n",
                Median(bareRuns), Median(bareCpu));
    for (int p = 0; p < kPassCount; ++p) {
      std::printf("    pass %-12s (all - without it), median        %8.2f ms  (processor %.2f ms)\n",
                  kPasses[p].name, Median(cost[p]), Median(costCpu[p]));
    }
    // The best of three runs each: a frame slowed by another process is not the cut's cost.
    double cut = 1e30, redraw = 1e30, cutCpu = 1e30, redrawCpu = 1e30;
    for (int run = 0; run < 3; ++run) {
      double c = 0;
      cut = std::min(cut, CutRatio(*app, *host, device, step, false, &c));
      cutCpu = std::min(cutCpu, c);
      redraw = std::min(redraw, CutRatio(*app, *host, device, step, true, &c));
      redrawCpu = std::min(redrawCpu, c);
    }
    std::printf("  longest frame of 31 with a cut / median frame, best of 3 %7.2f  (old shot drawn again: %.2f)\n",
                cut, redraw);
    std::printf("    the same in processor time                            %7.2f  (old shot drawn again: %.2f)\n",
                cutCpu, redrawCpu);
    std::printf("figure cut %.2f\n", cut);
  }
  const double peakMb = PeakMb();
  std::printf("  peak resident memory                                  %8.1f MB\n", peakMb);

  // The second start in the same process: the scene loaded again from nothing.
  StopSaver(&first);
  Start second;
  if (!StartSaver(width, height, cache, &second)) return 1;
  std::printf("  second start: scene load %.1f ms (processor %.1f ms), start to first presented frame %.1f ms"
              "  (%d textures from the cache)\n",
              second.loadMs, second.loadCpuMs, second.totalMs, second.cacheHits);
  StopSaver(&second);
  platform::ClearLocalTimeOverride();

  std::printf("figure fps %.1f %.2f\n", 1000.0 / frameMs, scaleUsed);
  std::printf("figure start %.0f %.0f %.0f\n", first.totalMs, second.loadMs, second.totalMs);
  std::printf("figure peak %.0f\n", peakMb);
  return 0;
}

// The memory floor: the device made and frames presented, no scene loaded.
int RunFloor(std::uint32_t width, std::uint32_t height) {
  SetRenderScaleSetting(RenderScaleSetting{.automatic = true});
  auto app = std::make_unique<ClockScene>();
  SaverShell shell(*app);
  if (shell.StartHeadless(width, height) != 0) return 1;
  IDirect3DDevice8* device = shell.frameHost().device();
  for (int i = 0; i < 30; ++i) {
    device->BeginScene();
    BeginScenePicture(device);
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    EndScenePicture(device);
    device->EndScene();
    device->Present(nullptr, nullptr, 0, nullptr);
  }
  Drain(device);
  const double peakMb = PeakMb();
  std::printf("\n%ux%u, no scene: peak resident memory %.1f MB\n", width, height, peakMb);
  std::printf("figure floor %.0f\n", peakMb);
  shell.Shutdown();
  return 0;
}

bool ParseSize(const char* text, std::uint32_t& w, std::uint32_t& h) {
  unsigned a = 0, b = 0;
  char tail = 0;
  if (std::sscanf(text, "%ux%u%c", &a, &b, &tail) != 2 || a == 0 || b == 0 || a > 8192 ||
      b > 8192) {
    return false;
  }
  w = a;
  h = b;
  return true;
}

// Runs one child process; returns its "figure" lines (name -> the rest) and passes the rest on.
bool RunChild(const std::string& command, std::map<std::string, std::string>* figures) {
  FILE* child = popen(command.c_str(), "r");
  if (child == nullptr) return false;
  char line[512];
  while (std::fgets(line, sizeof line, child) != nullptr) {
    if (std::strncmp(line, "figure ", 7) == 0) {
      std::string rest = line + 7;
      const std::size_t space = rest.find(' ');
      (*figures)[rest.substr(0, space)] = space == std::string::npos ? "" : rest.substr(space + 1);
    } else {
      std::fputs(line, stdout);
      std::fflush(stdout);
    }
  }
  return pclose(child) == 0;
}
}  // namespace

int main(int argc, char** argv) {
  const char* size = nullptr;
  const char* floorSize = nullptr;
  RenderScaleSetting scale;  // fixed at 1 unless --scale says otherwise
  int frames = 100;
  std::string cache;  // texture cache folder; none when empty
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      size = argv[++i];
    } else if (std::strcmp(argv[i], "--floor") == 0 && i + 1 < argc) {
      floorSize = argv[++i];
    } else if (std::strcmp(argv[i], "--scale") == 0 && i + 1 < argc && ParseRenderScale(argv[i + 1], &scale)) {
      ++i;
    } else if (std::strcmp(argv[i], "--cache") == 0 && i + 1 < argc) {
      cache = argv[++i];
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--size WxH [--scale auto|0.5..1] [--frames N] [--cache DIR] | --floor WxH]\n",
                   argv[0]);
      return 2;
    }
  }
  if (frames < 1 || frames > 100000) frames = 100;
  if (size != nullptr || floorSize != nullptr) {
    std::uint32_t w = 0, h = 0;
    if (!ParseSize(size != nullptr ? size : floorSize, w, h)) {
      std::fprintf(stderr, "%s: '%s' is not a size WxH\n", argv[0], size != nullptr ? size : floorSize);
      return 2;
    }
    return size != nullptr ? RunOneSize(w, h, scale, frames, cache) : RunFloor(w, h);
  }

  std::printf("Garden-clock scene, headless OpenGL, 2009-03-05 13:30:00, seed 1, 40 ms frames\n");
  std::fflush(stdout);
  struct Run {
    const char* key;
    std::string args;
  } runs[] = {
      {"full 800x600", "--size 800x600 --scale 1"},
      {"auto 800x600", "--size 800x600 --scale auto"},
      {"auto 1280x720", "--size 1280x720 --scale auto"},
      {"auto 1920x1080", "--size 1920x1080 --scale auto"},
      {"half 1280x720", "--size 1280x720 --scale 0.5"},
      {"floor", "--floor 1280x720"},
  };
  std::map<std::string, std::map<std::string, std::string>> figures;
  int status = 0;
  // A texture cache of the bench's own: empty for the first start (cold), filled from then on.
  char cacheFolder[] = "/tmp/marwick3d-bench-cache-XXXXXX";
  if (mkdtemp(cacheFolder) == nullptr) return 1;
  for (const Run& run : runs) {
    const std::string command = std::string("'") + argv[0] + "' " + run.args + " --frames " +
                                std::to_string(frames) + " --cache " + cacheFolder;
    if (!RunChild(run.key == std::string("floor") ? std::string("'") + argv[0] + "' " + run.args : command,
                  &figures[run.key])) {
      status = 1;
    }
  }
  auto number = [&](const char* run, const char* name, int index) {
    double v[3] = {0, 0, 0};
    std::sscanf(figures[run][name].c_str(), "%lf %lf %lf", &v[0], &v[1], &v[2]);
    return v[index];
  };
  std::printf("\n");
  for (const char* s : {"800x600", "1280x720", "1920x1080"}) {
    const std::string key = std::string("auto ") + s;
    std::printf("fps %s adaptive: %.1f fps (scale %.2f)\n", s, number(key.c_str(), "fps", 0),
                number(key.c_str(), "fps", 1));
  }
  std::printf("fps 800x600 full scale: %.1f fps\n", number("full 800x600", "fps", 0));
  std::printf("cut frame / median frame: %.1f\n", number("full 800x600", "cut", 0));
  std::printf("processor per frame 1280x720 scale 0.5: %.1f ms\n", number("half 1280x720", "cpuframe", 0));
  std::printf("full-resolution part 1280x720 scale 0.5: %.1f ms\n", number("half 1280x720", "cpuframe", 1));
  std::printf("scene load, cache warm: %.0f ms\n", number("full 800x600", "start", 1));
  std::printf("first frame, cache warm: %.0f ms\n", number("full 800x600", "start", 2));
  std::printf("first frame, cache cold: %.0f ms\n", number("full 800x600", "start", 0));
  const double peak = number("auto 1280x720", "peak", 0), floorMb = number("floor", "floor", 0);
  std::printf("scene memory 1280x720: %.0f MB (peak %.0f MB, floor %.0f MB)\n", peak - floorMb, peak,
              floorMb);
  std::filesystem::remove_all(cacheFolder);
  return status;
}
