// What loading the world costs: every model and the terrain from the real scene archive,
// and skinning eight butterflies for one frame. Run: build/bin/bench_world_load
#include <benchmark/benchmark.h>

#include <memory>

#include "media/media_file.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3d8.h"
#include "platform/gfx/gfx_recording.h"
#include "world/emd_model.h"
#include "world/terrain_map.h"

namespace {
constexpr const char* kModels[] = {
    "Models\\0.EMD", "Models\\1.EMD", "Models\\2.EMD", "Models\\3.EMD", "Models\\4.EMD",
    "Models\\5.EMD", "Models\\6.EMD", "Models\\7.EMD", "Models\\8.EMD", "Models\\9.EMD",
    "Models\\SecArrow.emd", "Models\\MinArrow.emd", "Models\\HourArrow.emd", "Models\\Rod.emd",
    "Models\\dial.EMD", "Models\\house.EMD", "Models\\kub.EMD", "Models\\butterfly.EMD",
    "Models\\butterfly2.EMD", "Models\\butterfly3.EMD", "Models\\butterfly4.EMD",
    "Models\\butterfly5.EMD", "Models\\butterfly6.EMD", "Models\\butterfly7.EMD",
    "Models\\butterfly8.EMD",
};

// A device of the recording backend: the loaders' own work without a GPU upload.
struct Device {
  RecordingControl rec;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  Device() {
    d3d = CreateDirect3D({.backend = GfxBackend::Recording, .recording = &rec});
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 640;
    pp.BackBufferHeight = 480;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_SOFTWARE_VERTEXPROCESSING, &pp, &device);
    g_vertexBuffers.Init(device, 0);
    g_textureTable.Init(d3d, device, D3DFMT_X8R8G8B8, 0);
  }
  ~Device() {
    g_textureTable.Reset();
    g_vertexBuffers.Reset();
    device->Release();
    d3d->Release();
  }
};

void BM_LoadAllModelsAndTerrain(benchmark::State& state) {
  Device dev;
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  for (auto _ : state) {
    for (const char* name : kModels) {
      MediaFile file(archive, name);
      auto model = std::make_unique<EmdModel>();
      model->Load(name, file.data(), file.size());
      benchmark::DoNotOptimize(model->meshCount);
    }
    MediaFile land(archive, "Data\\Land.eld");
    auto terrain = std::make_unique<TerrainMap>();
    terrain->Load(dev.device, "Land.eld", land.data(), land.size());
    benchmark::DoNotOptimize(terrain->layerCount);
    state.PauseTiming();
    g_vertexBuffers.Reset();
    g_vertexBuffers.Init(dev.device, 0);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LoadAllModelsAndTerrain)->Unit(benchmark::kMillisecond);

void BM_SkinEightButterflies(benchmark::State& state) {
  Device dev;
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  MediaFile esa(archive, "Models\\butterfly.ESA");
  std::unique_ptr<EmdModel> butterflies[8];
  for (int i = 0; i < 8; ++i) {
    MediaFile file(archive, kModels[17 + i]);
    butterflies[i] = std::make_unique<EmdModel>();
    butterflies[i]->Load("b", file.data(), file.size());
    butterflies[i]->LoadAnimation("a", esa.data(), esa.size());
  }
  float phase = 0;
  for (auto _ : state) {
    for (auto& b : butterflies) {
      b->animationTime = phase;
      b->Animate(0);
    }
    phase += 7.3f;
    if (phase > 466) phase -= 466;
  }
}
BENCHMARK(BM_SkinEightButterflies)->Unit(benchmark::kMicrosecond);
}  // namespace

BENCHMARK_MAIN();
