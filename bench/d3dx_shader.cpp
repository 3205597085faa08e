// vs.1.1 assembly and its translation to an ARB vertex program, for a program of the size and
// shape of the grass wave (25 instructions with a matrix macro).
#include <benchmark/benchmark.h>

#include <string>

#include "platform/gfx/d3dx/d3dx_shader.h"
#include "platform/gfx/d3dx/vs11_assembler.h"
#include "platform/gfx/d3dx/vs11_translate.h"

namespace {

const char kWave[] = R"(vs.1.1
; wave phases, a sine series, an offset that grows towards the top of the tuft
mul r0, c14, v0.x
mad r0, c15, v0.y, r0
mov r1, c1.x
mad r0, r1, c16, r0
frc r2.xy, r0
frc r3.xy, r0.zwzw
mov r2.zw, r3.xyxy
mov r9, c0.y
mad r2, r2, c10.x, -r9
mul r2, r2, c17.w
mul r3, r2, r2
mul r4, r3, r2
mad r5, r4, c8.x, r2
mul r4, r4, r3
mad r5, r4, c8.y, r5
dp4 r6.x, r5, c11
dp4 r6.y, r5, c12
dp4 r6.z, r5, c13
add r7.x, c0.z, -v7.y
mul r7.x, r7.x, r7.x
mad r8.xyz, r6, r7.x, v0
mov r8.w, c0.z
m4x4 oPos, r8, c4
dp4 r9.x, r5, c18
mad oD0, c19.xzxz, -r9.x, c19.y
mov oT0.xy, v7
)";

void BM_AssembleWave(benchmark::State& state) {
    for (auto _ : state) {
        Vs11Assembly a;
        benchmark::DoNotOptimize(AssembleVs11(kWave, &a));
    }
}
BENCHMARK(BM_AssembleWave)->Unit(benchmark::kMicrosecond);

void BM_D3DXAssembleShaderWave(benchmark::State& state) {
    for (auto _ : state) {
        LPD3DXBUFFER code = nullptr;
        D3DXAssembleShader(kWave, sizeof kWave - 1, 0, nullptr, &code, nullptr);
        if (code) code->Release();
    }
}
BENCHMARK(BM_D3DXAssembleShaderWave)->Unit(benchmark::kMicrosecond);

void BM_TranslateWave(benchmark::State& state) {
    Vs11Assembly a;
    AssembleVs11(kWave, &a);
    for (auto _ : state) {
        std::string error;
        benchmark::DoNotOptimize(TranslateVs11ToArbVp(a.tokens.data(), a.tokens.size(), &error));
    }
}
BENCHMARK(BM_TranslateWave)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
