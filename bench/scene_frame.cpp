// The whole garden-clock scene on the headless OpenGL device, at 800 x 600 (the default video
// mode) and 1280 x 720,
// at 13:30 on a fixed day (sun, flare and all eight butterflies out), seed 1:
//   - start-up (Direct3D, device, loading screen, digits), scene load, first presented frame;
//   - frames per second of FrameMove + Render, 40 ms of scene time per frame;
//   - update (FrameMove) per frame, and present (a kept frame presented again);
//   - each render pass: the same frame rendered with all passes and with that pass off; the
//     difference is the pass's cost;
//   - peak resident memory of the process (each size runs in a process of its own).
//
//   build/bin/bench_scene_frame                    both sizes, a list each, then one table
//   build/bin/bench_scene_frame --size 800x600 [--frames N]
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
#include <memory>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "media/texture_table.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/os/clock.h"
#include "scene/clock_scene_saver.h"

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

int RunOneSize(std::uint32_t width, std::uint32_t height, int frames) {
  SYSTEMTIME at{};
  platform::ParseLocalTime("2009-03-05 13:30:00", at);
  platform::SetLocalTimeOverride(at, /*frozen=*/true);

  auto app = std::make_unique<ClockSceneSaver>();
  app->SetRandomSeed(1);
  const Clock::time_point t0 = Clock::now();
  if (app->StartHeadless(width, height) != 0) return 1;
  IDirect3DDevice8* device = app->device();
  const Clock::time_point tDevice = Clock::now();
  const double cpuDevice = CpuMs();
  app->LoadScene(device);
  app->AfterSceneLoad(device);
  const Clock::time_point tLoaded = Clock::now();
  const double cpuLoad = CpuMs() - cpuDevice;
  app->FrameMove(device, 0.0f);
  app->Render(device);
  Drain(device);
  const Clock::time_point tFirst = Clock::now();

  auto step = [&] {
    platform::AdvanceLocalTimeOverride(40);
    app->FrameMove(device, 40.0f);
  };
  for (int i = 0; i < 25; ++i) {  // warm-up: caches, first cut
    step();
    app->Render(device);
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
    app->Render(device);
  }
  Drain(device);
  const double frameMs = Ms(loopStart, Clock::now()) / frames;
  const double frameCpuMs = (CpuMs() - cpuStart) / frames;

  // Present of the kept frame, back to back.
  constexpr int kPresents = 30;
  Drain(device);
  const Clock::time_point p0 = Clock::now();
  for (int i = 0; i < kPresents; ++i) device->Present(nullptr, nullptr, 0, nullptr);
  Drain(device);
  const double presentMs = Ms(p0, Clock::now()) / kPresents;

  // Passes: at several moments, the same state rendered with every pass and with one off,
  // each render drained and timed on its own (the read-back is in every figure alike and
  // cancels in the differences). The best of a few tries keeps other processes out.
  constexpr int kMoments = 6, kTries = 3;
  std::vector<double> all, bareRuns, cost[kPassCount], allCpu, bareCpu, costCpu[kPassCount];
  struct Timing {
    double wall, cpu;
  };
  auto timedRender = [&](std::uint32_t mask) {
    app->passMask = mask;
    Timing best{1e30, 1e30};
    for (int t = 0; t < kTries; ++t) {
      Drain(device);
      const Clock::time_point r0 = Clock::now();
      const double c0 = CpuMs();
      app->Render(device);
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
  app->passMask = kAllPasses;
  const double renderAll = Median(all);
  const double bare = Median(bareRuns);  // clear, fade, read-out and present only

  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const double peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB

  std::printf("\n%ux%u  (%s)\n", width, height, app->adapters().Selected().identifier.Description);
  std::printf("  start-up (Direct3D, device, loading screen, digits)  %8.1f ms\n",
              Ms(t0, tDevice));
  std::printf("  scene load (LoadScene)                                %8.1f ms\n",
              Ms(tDevice, tLoaded));
  std::printf("    processor time of the scene load, all threads        %8.1f ms\n", cpuLoad);
  std::printf("  first frame (FrameMove + Render, drawn)               %8.1f ms\n",
              Ms(tLoaded, tFirst));
  std::printf("  start to first presented frame                        %8.1f ms\n", Ms(t0, tFirst));
  std::printf("  frame (FrameMove + Render), %d frames back to back   %8.2f ms  = %.1f fps\n",
              frames, frameMs, 1000.0 / frameMs);
  std::printf("    processor time per frame, all threads                %8.2f ms\n", frameCpuMs);
  std::printf("    update (FrameMove), median                          %8.2f ms\n",
              Median(update));
  std::printf("    render of one frame, drained, all passes, median    %8.2f ms  (processor %.2f ms)\n",
              renderAll, Median(allCpu));
  std::printf("    the same with no scene pass (clear, overlays, ...)  %8.2f ms  (processor %.2f ms)\n",
              bare, Median(bareCpu));
  std::printf("    present of a kept frame                             %8.2f ms\n", presentMs);
  for (int p = 0; p < kPassCount; ++p) {
    std::printf("    pass %-12s (all - without it), median        %8.2f ms  (processor %.2f ms)\n",
                kPasses[p].name, Median(cost[p]), Median(costCpu[p]));
  }
  std::printf("  peak resident memory                                  %8.1f MB\n", peakMb);
  // One line for the table the parent prints: fps, render all / bare, sky, terrain, grass,
  // start to first frame, scene load, peak memory.
  std::printf("table-row %ux%u %.1f %.1f %.1f %.1f %.1f %.1f %.0f %.0f %.0f %.1f %.0f\n", width,
              height, 1000.0 / frameMs, renderAll, bare, Median(cost[0]), Median(cost[4]),
              Median(cost[5]), Ms(t0, tFirst), Ms(tDevice, tLoaded), peakMb, frameCpuMs, cpuLoad);

  app->Shutdown();
  g_textureTable.Reset();
  platform::ClearLocalTimeOverride();
  return 0;
}

// The table: one column per size, from the children's table-row lines.
void PrintTable(const std::string (&rows)[2]) {
  struct Figures {
    char size[32] = "?";
    double fps = 0, all = 0, bare = 0, sky = 0, terrain = 0, grass = 0, start = 0, load = 0, peak = 0,
           frameCpu = 0, loadCpu = 0;
  } f[2];
  for (int i = 0; i < 2; ++i) {
    if (std::sscanf(rows[i].c_str(), "%31s %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", f[i].size,
                    &f[i].fps, &f[i].all, &f[i].bare, &f[i].sky, &f[i].terrain, &f[i].grass,
                    &f[i].start, &f[i].load, &f[i].peak, &f[i].frameCpu, &f[i].loadCpu) != 12) {
      f[i] = Figures{};
    }
  }
  std::printf("\n| | %s | %s |\n|---|---|---|\n", f[0].size, f[1].size);
  std::printf("| frames per second | %.1f | %.1f |\n", f[0].fps, f[1].fps);
  std::printf("| render, all passes / with no scene pass | %.1f / %.1f ms | %.1f / %.1f ms |\n", f[0].all,
              f[0].bare, f[1].all, f[1].bare);
  std::printf("| pass sky / terrain / grass | %.1f / %.1f / %.1f ms | %.1f / %.1f / %.1f ms |\n", f[0].sky,
              f[0].terrain, f[0].grass, f[1].sky, f[1].terrain, f[1].grass);
  std::printf("| start to first presented frame (scene load) | %.0f ms (%.0f ms) | %.0f ms (%.0f ms) |\n",
              f[0].start, f[0].load, f[1].start, f[1].load);
  std::printf("| peak resident memory | %.0f MB | %.0f MB |\n", f[0].peak, f[1].peak);
  std::printf("| processor time per frame / of the scene load (all threads) | %.1f / %.0f ms | %.1f / %.0f ms |\n",
              f[0].frameCpu, f[0].loadCpu, f[1].frameCpu, f[1].loadCpu);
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
}  // namespace

int main(int argc, char** argv) {
  const char* size = nullptr;
  int frames = 100;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--size") == 0 && i + 1 < argc) {
      size = argv[++i];
    } else if (std::strcmp(argv[i], "--frames") == 0 && i + 1 < argc) {
      frames = std::atoi(argv[++i]);
    } else {
      std::fprintf(stderr, "usage: %s [--size WxH] [--frames N]\n", argv[0]);
      return 2;
    }
  }
  if (frames < 1 || frames > 100000) frames = 100;
  if (size != nullptr) {
    std::uint32_t w = 0, h = 0;
    if (!ParseSize(size, w, h)) {
      std::fprintf(stderr, "%s: '%s' is not a size WxH\n", argv[0], size);
      return 2;
    }
    return RunOneSize(w, h, frames);
  }
  // Each size in a process of its own, so that its peak memory is its own.
  std::printf("Garden-clock scene, headless OpenGL, 2009-03-05 13:30:00, seed 1, 40 ms frames\n");
  std::fflush(stdout);
  int status = 0;
  const char* sizes[2] = {"800x600", "1280x720"};
  std::string rows[2];
  for (int i = 0; i < 2; ++i) {
    const std::string command = std::string("'") + argv[0] + "' --size " + sizes[i] + " --frames " +
                                std::to_string(frames);
    FILE* child = popen(command.c_str(), "r");
    if (child == nullptr) {
      status = 1;
      continue;
    }
    char line[512];
    while (std::fgets(line, sizeof line, child) != nullptr) {
      if (std::strncmp(line, "table-row ", 10) == 0) {
        rows[i] = line + 10;
      } else {
        std::fputs(line, stdout);
      }
    }
    if (pclose(child) != 0) status = 1;
  }
  PrintTable(rows);
  return status;
}
