// What the grass costs: a whole build of the shipped 60 x 60 map over the real terrain (the
// work done at scene loading and on every date change), and the grass pass per frame on the
// headless OpenGL device at 1280 x 720 (a frame with the pass against the same frame without
// it, in the same run).
//
//   build/bin/bench_grass      (prints the pass's share of a frame at the end)
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "environment/grass_field.h"
#include "media/media_file.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/d3d8.h"
#include "platform/gfx/d3dx/d3dx_math.h"
#include "platform/gfx/gfx_recording.h"
#include "world/terrain_map.h"

namespace {

struct Device {
  RecordingControl rec;
  IDirect3D8* d3d = nullptr;
  IDirect3DDevice8* device = nullptr;
  Device(GfxBackend backend, UINT width, UINT height) {
    d3d = CreateDirect3D({.backend = backend, .recording = &rec});
    if (d3d == nullptr) return;
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = D3DFMT_X8R8G8B8;
    pp.SwapEffect = D3DSWAPEFFECT_DISCARD;
    pp.EnableAutoDepthStencil = TRUE;
    pp.AutoDepthStencilFormat = D3DFMT_D24X8;
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &pp, &device))) {
      device = nullptr;
      return;
    }
    g_vertexBuffers.Init(device, 0);
    g_textureTable.Init(d3d, device, D3DFMT_X8R8G8B8, 0);
  }
  ~Device() {
    g_textureTable.Reset();
    g_vertexBuffers.Reset();
    if (device) device->Release();
    if (d3d) d3d->Release();
  }
};

// The shipped terrain and grass map with the grass textures, as the scene loads them.
struct Garden {
  TerrainMap land;
  SceneRandom random;
  std::unique_ptr<GrassField> grass;
  bool Load(IDirect3DDevice8* device) {
    ResourceView archive;
    OpenMediaResource(archive, kSceneArchiveId);
    MediaFile landFile(archive, "Data/Land.eld"), mapFile(archive, "Data/grass.egr");
    if (!landFile || !mapFile) return false;
    if (land.Load(device, "Data/Land.eld", landFile.data(), landFile.size()) != S_OK) return false;
    grass = std::make_unique<GrassField>(land, random);
    if (grass->LoadCells(mapFile.data(), mapFile.size()) != S_OK) return false;
    for (int k = 0; k < GrassField::kTypes; ++k) {
      char name[16], entry[32];
      std::snprintf(name, sizeof name, "grass0%i.tga", k);
      std::snprintf(entry, sizeof entry, "Texture\\%s", name);
      MediaFile file(archive, entry);
      if (file) grass->grassTextures[k].texture = g_textureTable.LoadFromMemory(file.data(), file.size(), name, "Texture\\");
    }
    return true;
  }
};

void RunBuild(benchmark::State& state, GfxBackend backend) {
  Device dev(backend, 640, 480);
  Garden garden;
  if (dev.device == nullptr || !garden.Load(dev.device)) {
    state.SkipWithError("no device or no scene archive");
    return;
  }
  for (auto _ : state) {
    garden.grass->Build(dev.device);
    dev.rec.Clear();
  }
  state.counters["tufts"] = static_cast<double>(garden.grass->tufts.size());
}

// Tufts, heights, sizes and vertices, with the program assembled; no GPU upload.
void BM_GrassBuild_Shipped_Recording(benchmark::State& state) { RunBuild(state, GfxBackend::Recording); }
// The same on the GL device: the buffer upload and the program's translation included.
void BM_GrassBuild_Shipped_Gl(benchmark::State& state) { RunBuild(state, GfxBackend::OpenGl); }

// lookUp turns the camera to the sky: every tuft is still run through the wave program but
// none is filled, which tells vertex cost from fill cost.
void RunFrames(benchmark::State& state, bool withGrass, bool lookUp = false) {
  Device dev(GfxBackend::OpenGl, 1280, 720);
  Garden garden;
  if (dev.device == nullptr || !garden.Load(dev.device)) {
    state.SkipWithError("no OpenGL or no scene archive");
    return;
  }
  garden.grass->Build(dev.device);
  IDirect3DDevice8* d = dev.device;
  // A view over the garden and the banner, with the scene's far plane.
  D3DXMATRIX view, projection;
  const D3DXVECTOR3 eye{0, 110, 230}, at = lookUp ? D3DXVECTOR3{0, 400, 231} : D3DXVECTOR3{0, 30, 60},
                    up{0, 1, 0};
  D3DXMatrixLookAtLH(&view, &eye, &at, &up);
  D3DXMatrixPerspectiveFovLH(&projection, 0.7679449f, 1280.0f / 720.0f, 0.05f, 300.0f);
  FrameView frame;  // all-zero planes: every tuft goes through the program, none is culled
  frame.view = view;
  frame.projection = projection;
  d->SetRenderState(D3DRS_ZENABLE, TRUE);
  d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATEREQUAL);
  for (auto _ : state) {
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF6080B0, 1.0f, 0);
    d->BeginScene();
    if (withGrass) garden.grass->Draw(d, frame);
    d->EndScene();
    d->Present(nullptr, nullptr, 0, nullptr);
    frame.sceneTime += 0.016f;
  }
  state.counters["tufts"] = static_cast<double>(garden.grass->tufts.size());
}

void BM_Frame1280x720_PresentOnly(benchmark::State& state) { RunFrames(state, false); }
void BM_Frame1280x720_GrassAndPresent(benchmark::State& state) { RunFrames(state, true); }
void BM_Frame1280x720_GrassOutOfView(benchmark::State& state) { RunFrames(state, true, true); }

BENCHMARK(BM_GrassBuild_Shipped_Recording)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GrassBuild_Shipped_Gl)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Frame1280x720_PresentOnly)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Frame1280x720_GrassAndPresent)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Frame1280x720_GrassOutOfView)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Prints the grass pass's cost per frame from the two frame runs.
class GrassReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (r.benchmark_name().find("PresentOnly") != std::string::npos) plain_ = r.GetAdjustedRealTime();
      if (r.benchmark_name().find("GrassAndPresent") != std::string::npos) grass_ = r.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    if (plain_ > 0 && grass_ > 0) {
      std::printf("Grass pass at 1280x720: %.2f ms a frame (frame with grass / without = %.2f)\n",
                  grass_ - plain_, grass_ / plain_);
    }
  }

 private:
  double plain_ = 0, grass_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  GrassReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
