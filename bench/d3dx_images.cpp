// Image decoding and texture creation: a 512x512 JPEG (the size of the sky faces) and a
// 256x256 TGA (the size of the sprite textures), decoded alone and turned into textures on the
// recording device (decode + mip chain + texel conversion, no GPU upload).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/gfx/d3d8.h"
#include "platform/gfx/d3dx/d3dx_texture.h"
#include "platform/gfx/d3dx/image_decoders.h"
#include "platform/gfx/jpeg_encoder.h"
#include "platform/gfx/gfx_recording.h"

namespace {

// Smooth colour fields with some texture, so the JPEG is not trivially small.
Image Picture(std::uint32_t w, std::uint32_t h, bool alpha) {
    Image img;
    img.width = w;
    img.height = h;
    std::uint32_t seed = 12345;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            seed = seed * 1103515245u + 12345u;
            std::uint32_t noise = (seed >> 16) & 15;
            auto r = static_cast<std::uint32_t>(128 + 100 * std::sin(x * 0.03) + noise);
            auto g = static_cast<std::uint32_t>(128 + 100 * std::cos(y * 0.02) + noise);
            auto b = static_cast<std::uint32_t>((x + y) / 4 % 256);
            std::uint32_t a = alpha ? (x * 255 / (w - 1)) : 255;
            img.argb.push_back(a << 24 | (r & 0xFF) << 16 | (g & 0xFF) << 8 | b);
        }
    }
    return img;
}

std::vector<std::uint8_t> Jpeg512() {
    std::vector<std::uint8_t> file;
    std::string error;
    EncodeJpeg(Picture(512, 512, false), JpegEncodeOptions{}, &file, &error);
    return file;
}

std::vector<std::uint8_t> Tga256(bool rle) {
    Image img = Picture(256, 256, true);
    std::vector<std::uint8_t> b = {0, 0, static_cast<std::uint8_t>(rle ? 10 : 2), 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                   0, 1, 0, 1, 32, 0x28};
    for (std::size_t i = 0; i < img.argb.size(); ++i) {
        if (rle) b.push_back(0);  // one raw packet per texel: the worst case for RLE
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(img.argb[i] >> (8 * k)));
    }
    return b;
}

void BM_DecodeJpeg512(benchmark::State& state) {
    const auto file = Jpeg512();
    for (auto _ : state) {
        Image out;
        std::string error;
        benchmark::DoNotOptimize(DecodeJpeg(file.data(), file.size(), &out, &error));
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
    state.counters["file_bytes"] = static_cast<double>(file.size());
}
BENCHMARK(BM_DecodeJpeg512)->Unit(benchmark::kMillisecond);

void BM_DecodeTga256(benchmark::State& state) {
    const auto file = Tga256(state.range(0) != 0);
    for (auto _ : state) {
        Image out;
        std::string error;
        benchmark::DoNotOptimize(DecodeTga(file.data(), file.size(), &out, &error));
    }
}
BENCHMARK(BM_DecodeTga256)->Arg(0)->Arg(1)->ArgName("rle")->Unit(benchmark::kMicrosecond);

// A texture with the full mip chain from the file, in the given format.
void BM_TextureFromFile(benchmark::State& state, bool jpeg, D3DFORMAT format) {
    const auto file = jpeg ? Jpeg512() : Tga256(false);
    RecordingControl rec;
    IDirect3D8* d3d = CreateDirect3D({.backend = GfxBackend::Recording, .recording = &rec});
    D3DPRESENT_PARAMETERS p{};
    p.BackBufferWidth = 64;
    p.BackBufferHeight = 64;
    p.BackBufferFormat = D3DFMT_X8R8G8B8;
    p.BackBufferCount = 1;
    p.SwapEffect = D3DSWAPEFFECT_DISCARD;
    IDirect3DDevice8* device = nullptr;
    d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &device);
    for (auto _ : state) {
        IDirect3DTexture8* texture = nullptr;
        HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(device, file.data(), static_cast<UINT>(file.size()), 0, 0, 0, 0,
                                                         format, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                         nullptr, nullptr, &texture);
        if (FAILED(hr)) state.SkipWithError("texture creation failed");
        if (texture) texture->Release();
        rec.Clear();
    }
    device->Release();
    d3d->Release();
}
BENCHMARK_CAPTURE(BM_TextureFromFile, jpeg512_x8r8g8b8, true, D3DFMT_UNKNOWN)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextureFromFile, jpeg512_dxt3, true, D3DFMT_DXT3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TextureFromFile, tga256_a8r8g8b8, false, D3DFMT_UNKNOWN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
