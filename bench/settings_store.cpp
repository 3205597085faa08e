// The settings store on a real file: loading the fourteen settings (each value read looks at
// the file again, so another process's save is always seen) and saving them (temporary
// file, fsync, rename). Run: build/bin/bench_settings_store
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/os/settings_store.h"
#include "settings/registry_store.h"

namespace {
struct Folder {
  Folder() {
    char pattern[] = "/tmp/marwick-bench-XXXXXX";
    path = mkdtemp(pattern) != nullptr ? pattern : "/tmp";
    platform::SetSettingsStoreFolderForTesting(path);
  }
  ~Folder() {
    platform::SetSettingsStoreFolderForTesting("");
    std::filesystem::remove_all(path);
  }
  std::string path;
};

SaverSettings Typical() {
  SaverSettings s{};
  s.ShowTime = s.Music = s.SFX = s.UseDesktopSettings = 1;
  s.MusicVolume = 75;
  s.Width = 1920;
  s.Height = 1080;
  s.BitCount = 32;
  s.GmCntrl = 100;
  return s;
}

void BM_ReadSettings(benchmark::State& state) {
  Folder folder;
  WriteSettings(Typical());
  WriteUseBumpWater(1);
  for (auto _ : state) {
    SaverSettings s{};
    std::uint8_t bump = 0;
    ReadSettings(s);
    ReadUseBumpWater(bump);
    benchmark::DoNotOptimize(s);
  }
}
BENCHMARK(BM_ReadSettings)->Unit(benchmark::kMicrosecond);

void BM_WriteSettings(benchmark::State& state) {
  Folder folder;
  SaverSettings s = Typical();
  for (auto _ : state) {
    s.MusicVolume = s.MusicVolume % 100 + 1;
    WriteSettings(s);
    WriteUseBumpWater(1);
  }
}
BENCHMARK(BM_WriteSettings)->Unit(benchmark::kMillisecond);
}  // namespace

BENCHMARK_MAIN();
