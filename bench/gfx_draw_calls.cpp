// Cost of a frame of 500 draw calls with state changes between them on the headless GL
// device (the scene's order of magnitude), reported per draw in wall-clock time (the frame
// includes its clear and present, and waits for the software rasteriser). A second case runs the same
// frame on the recording device, which isolates the shared layer's own cost.
//
//   build/bin/bench_gfx_draw_calls     (LP_NUM_THREADS=0 keeps Mesa's rasteriser in the
//                                        calling thread, so CPU time is the whole cost)
//   counters: per_draw = seconds per draw call, gl_calls_per_draw = GL state calls that the
//   state cache let through.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "platform/gfx/d3d8.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gfx_recording.h"

namespace {

struct LitVertex {
    float x, y, z, nx, ny, nz;
    D3DCOLOR color;
    float u, v;
};

constexpr int kDraws = 500;

struct Scene {
    IDirect3D8* d3d = nullptr;
    IDirect3DDevice8* device = nullptr;
    IDirect3DVertexBuffer8* vb = nullptr;
    IDirect3DIndexBuffer8* ib = nullptr;
    IDirect3DTexture8* textures[4] = {};
    RecordingControl rec;

    bool Open(GfxBackend backend) {
        d3d = CreateDirect3D({.backend = backend, .recording = &rec});
        if (!d3d) return false;
        D3DPRESENT_PARAMETERS p{};
        p.BackBufferWidth = 640;
        p.BackBufferHeight = 480;
        p.BackBufferFormat = D3DFMT_X8R8G8B8;
        p.SwapEffect = D3DSWAPEFFECT_DISCARD;
        p.EnableAutoDepthStencil = TRUE;
        p.AutoDepthStencilFormat = D3DFMT_D24X8;
        if (FAILED(d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device)))
            return false;
        // A small grid mesh: 16 x 16 quads.
        std::vector<LitVertex> verts;
        for (int z = 0; z <= 16; ++z)
            for (int x = 0; x <= 16; ++x)
                verts.push_back({x - 8.0f, z - 8.0f, 0.0f, 0, 0, -1, 0xFFFFFFFF, x / 16.0f, z / 16.0f});
        std::vector<WORD> idx;
        for (int z = 0; z < 16; ++z)
            for (int x = 0; x < 16; ++x) {
                const WORD a = static_cast<WORD>(z * 17 + x);
                idx.insert(idx.end(), {a, static_cast<WORD>(a + 17), static_cast<WORD>(a + 1),
                                       static_cast<WORD>(a + 1), static_cast<WORD>(a + 17),
                                       static_cast<WORD>(a + 18)});
            }
        const UINT vbBytes = static_cast<UINT>(verts.size() * sizeof(LitVertex));
        const UINT ibBytes = static_cast<UINT>(idx.size() * 2);
        device->CreateVertexBuffer(vbBytes, D3DUSAGE_WRITEONLY, 338, D3DPOOL_MANAGED, &vb);
        device->CreateIndexBuffer(ibBytes, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib);
        BYTE* ptr = nullptr;
        vb->Lock(0, 0, &ptr, 0);
        std::memcpy(ptr, verts.data(), vbBytes);
        vb->Unlock();
        ib->Lock(0, 0, &ptr, 0);
        std::memcpy(ptr, idx.data(), ibBytes);
        ib->Unlock();
        for (int i = 0; i < 4; ++i) {
            device->CreateTexture(64, 64, 0, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &textures[i]);
        }
        D3DMATRIX proj{};
        proj._11 = proj._22 = 1.0f;
        proj._33 = 300.0f / 299.95f;
        proj._34 = 1.0f;
        proj._43 = -0.05f * 300.0f / 299.95f;
        device->SetTransform(D3DTS_PROJECTION, &proj);
        D3DLIGHT8 light{};
        light.Type = D3DLIGHT_DIRECTIONAL;
        light.Diffuse = {0.9f, 0.9f, 0.9f, 0};
        light.Direction = {-0.5f, -0.5f, 0.5f};
        device->SetLight(0, &light);
        device->LightEnable(0, TRUE);
        return true;
    }

    // One frame: 500 indexed draws, each with a texture, a world matrix, and every tenth with
    // a blend / alpha-test / address change, as the scene's passes do.
    void Frame(UINT trianglesPerDraw) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
        device->BeginScene();
        device->SetVertexShader(338);
        device->SetStreamSource(0, vb, sizeof(LitVertex));
        device->SetIndices(ib, 0);
        // Each mesh covers about 10 x 10 pixels, so the measure is the cost of a call rather
        // than of filling the screen on a software rasteriser.
        D3DMATRIX world{};
        world._11 = world._22 = world._33 = 0.01f;
        world._44 = 1.0f;
        world._43 = 5.0f;
        for (int i = 0; i < kDraws; ++i) {
            world._41 = static_cast<float>(i % 25) * 0.2f - 2.5f;
            world._42 = static_cast<float>(i / 25) * 0.2f - 2.0f;
            device->SetTransform(D3DTS_WORLD, &world);
            device->SetTexture(0, textures[i % 4]);
            if (i % 10 == 0) {
                const bool on = (i / 10) % 2 == 0;
                device->SetRenderState(D3DRS_ALPHABLENDENABLE, on);
                device->SetRenderState(D3DRS_ALPHATESTENABLE, on);
                device->SetRenderState(D3DRS_SRCBLEND, on ? D3DBLEND_SRCALPHA : D3DBLEND_ONE);
                device->SetRenderState(D3DRS_DESTBLEND, on ? D3DBLEND_INVSRCALPHA : D3DBLEND_ZERO);
                device->SetTextureStageState(0, D3DTSS_ADDRESSU, on ? D3DTADDRESS_MIRROR : D3DTADDRESS_WRAP);
            }
            device->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 17 * 17, 0, trianglesPerDraw);
        }
        device->EndScene();
        device->Present(nullptr, nullptr, 0, nullptr);
    }

    ~Scene() {
        if (device) device->SetTexture(0, nullptr);
        for (auto* t : textures)
            if (t) t->Release();
        if (vb) vb->Release();
        if (ib) ib->Release();
        if (device) device->Release();
        if (d3d) d3d->Release();
    }
};

void RunFrames(benchmark::State& state, GfxBackend backend) {
    Scene scene;
    if (!scene.Open(backend)) {
        state.SkipWithError("no device");
        return;
    }
    const auto triangles = static_cast<UINT>(state.range(0));
    scene.Frame(triangles);  // warm up: first uploads and state
    const GfxStats before = GetGfxStats(scene.device);
    for (auto _ : state) {
        scene.Frame(triangles);
        scene.rec.calls.clear();
    }
    const GfxStats after = GetGfxStats(scene.device);
    const double draws = static_cast<double>(state.iterations()) * kDraws;
    state.counters["per_draw"] = benchmark::Counter(draws, benchmark::Counter::kIsRate |
                                                               benchmark::Counter::kInvert);
    state.counters["gl_calls_per_draw"] =
        static_cast<double>(after.glStateCalls - before.glStateCalls) / draws;
}

void BM_Frame500Draws_Gl(benchmark::State& state) { RunFrames(state, GfxBackend::OpenGl); }
void BM_Frame500Draws_Recording(benchmark::State& state) { RunFrames(state, GfxBackend::Recording); }

// Argument: triangles per draw. 2 measures the cost of a call; 512 adds real geometry.
BENCHMARK(BM_Frame500Draws_Gl)->Arg(2)->Arg(512)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_Frame500Draws_Recording)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
