// Present of a 1920 x 1080 back buffer on the headless GL device: through a gamma ramp
// (the 256-entry lookup shader) against an identity ramp (the plain copy shader), the same
// size, in the same run. The target is a ratio of at most 1.5.
//
//   build/bin/bench_gfx_present      (ratio = gamma time / plain time, printed at the end)
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/gfx/d3d8.h"

namespace {

void RunPresents(benchmark::State& state, bool gamma) {
    IDirect3D8* d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
    if (!d3d) {
        state.SkipWithError("no OpenGL");
        return;
    }
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 1920;
    p.BackBufferHeight = 1080;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    IDirect3DDevice8* device = nullptr;
    if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device))) {
        d3d->Release();
        state.SkipWithError("no device");
        return;
    }
    D3DGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i) {
        const double v = gamma ? std::pow(i / 255.0, 0.8) * 65535.0 : i * 257.0;
        ramp.red[i] = ramp.green[i] = ramp.blue[i] = static_cast<WORD>(v);
    }
    device->SetGammaRamp(D3DSGR_CALIBRATE, &ramp);
    device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0);
    device->Present(nullptr, nullptr, 0, nullptr);
    for (auto _ : state) device->Present(nullptr, nullptr, 0, nullptr);
    // Each copy writes the same kept frame, so a present waits for the previous one: the
    // loop measures throughput, not queueing.
    state.counters["per_present"] =
        benchmark::Counter(static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    device->Release();
    d3d->Release();
}

void BM_Present1080p_Plain(benchmark::State& state) { RunPresents(state, false); }
void BM_Present1080p_Gamma(benchmark::State& state) { RunPresents(state, true); }

BENCHMARK(BM_Present1080p_Plain)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Present1080p_Gamma)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Prints gamma / plain from the two runs' real times.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const auto& r : runs) {
            if (r.benchmark_name().find("Plain") != std::string::npos) plain_ = r.GetAdjustedRealTime();
            if (r.benchmark_name().find("Gamma") != std::string::npos) gamma_ = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        if (plain_ > 0 && gamma_ > 0)
            std::printf("Present 1920x1080: gamma / plain copy = %.2f (target <= 1.5)\n", gamma_ / plain_);
    }

private:
    double plain_ = 0, gamma_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
