// DXT textures look the same whether the GL device uploads their blocks (the driver decodes
// them, within a level of rounding) or decodes them itself and uploads the texels (what it
// does on software renderers, exactly as the codec):
// random blocks of every DXT format, each texel drawn 1:1 with point sampling, colour and
// alpha, at level 0 and at a level that ends in part of a block.
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "../gfx_test_util.h"
#include "platform/gfx/d3dx/dxt_codec.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gl/gl_texture_upload.h"

namespace {

struct ScreenVertex {  // 324
    float x, y, z, rhw;
    D3DCOLOR color;
    float u, v;
};

constexpr UINT kW = 16, kH = 12;  // level 1 is 8 x 6: its second block row is half full

// Block bytes for every level, from one seed: all colour modes and alpha codings turn up.
std::vector<std::vector<BYTE>> RandomLevels(D3DFORMAT format, IDirect3DTexture8* t) {
    std::mt19937 random(static_cast<unsigned>(format));
    std::vector<std::vector<BYTE>> levels;
    for (UINT l = 0; l < t->GetLevelCount(); ++l) {
        D3DSURFACE_DESC desc{};
        t->GetLevelDesc(l, &desc);
        std::vector<BYTE> bytes(desc.Size);
        for (BYTE& b : bytes) b = static_cast<BYTE>(random());
        levels.push_back(bytes);
    }
    return levels;
}

// Draws level 0 at (0, 0) and level 1 at (0, 16), colour above and alpha (replicated) beside.
GfxImage DrawWithUpload(const char* mode, D3DFORMAT format, std::vector<std::vector<BYTE>>* blocks) {
    // The device reads the choice when it is made, and its textures when they are created.
    setenv("MARWICK_GFX_DXT", mode, 1);
    struct Unset {
        ~Unset() { unsetenv("MARWICK_GFX_DXT"); }
    } unset;
    DeviceHolder h;
    h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
    if (h.d3d == nullptr) return {};
    D3DPRESENT_PARAMETERS p = TestPresentParameters(64, 32);
    if (h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &h.device) != D3D_OK)
        return {};
    IDirect3DDevice8* d = h.device;
    IDirect3DTexture8* t = nullptr;
    if (d->CreateTexture(kW, kH, 2, 0, format, D3DPOOL_MANAGED, &t) != D3D_OK) return {};
    *blocks = RandomLevels(format, t);
    for (UINT l = 0; l < 2; ++l) {
        D3DLOCKED_RECT r{};
        EXPECT_EQ(t->LockRect(l, &r, nullptr, 0), D3D_OK);
        std::memcpy(r.pBits, (*blocks)[l].data(), (*blocks)[l].size());
        t->UnlockRect(l);
    }
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetTexture(0, t);
    for (D3DTEXTURESTAGESTATETYPE filter : {D3DTSS_MINFILTER, D3DTSS_MAGFILTER, D3DTSS_MIPFILTER})
        d->SetTextureStageState(0, filter, D3DTEXF_POINT);
    d->SetVertexShader(324);
    d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000, 1.0f, 0);
    d->BeginScene();
    auto quad = [&](float x, float y, float w, float hgt) {
        const ScreenVertex v[4] = {{x, y, 0.5f, 1, 0xFFFFFFFF, 0, 0}, {x + w, y, 0.5f, 1, 0xFFFFFFFF, 1, 0},
                                   {x, y + hgt, 0.5f, 1, 0xFFFFFFFF, 0, 1}, {x + w, y + hgt, 0.5f, 1, 0xFFFFFFFF, 1, 1}};
        d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(ScreenVertex));
    };
    for (DWORD arg : {DWORD{D3DTA_TEXTURE}, DWORD{D3DTA_TEXTURE | D3DTA_ALPHAREPLICATE}}) {
        const float x = arg == D3DTA_TEXTURE ? 0.0f : 32.0f;
        d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
        d->SetTextureStageState(0, D3DTSS_COLORARG1, arg);
        quad(x, 0, kW, kH);
        quad(x, 16, kW / 2, kH / 2);
    }
    d->EndScene();
    GfxImage image;
    EXPECT_EQ(ReadBackBuffer(d, &image), D3D_OK);
    d->SetTexture(0, nullptr);
    t->Release();
    return image;
}

TEST(GlDxtUpload, decoded_texels_draw_as_the_codec_and_within_a_level_of_the_drivers_decoding) {
    // Where the renderer decodes in hardware its rounding is its own: the drawings are then
    // compared with the codec only.
    bool softwareRenderer = false;
    {
        DeviceHolder probe;
        probe.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
        if (probe.d3d == nullptr) GTEST_SKIP() << "no OpenGL (Mesa EGL) on this machine";
        if (probe.d3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, D3DFMT_X8R8G8B8, 0, D3DRTYPE_TEXTURE, D3DFMT_DXT1) != D3D_OK)
            GTEST_SKIP() << "this GL offers no S3TC";
        D3DADAPTER_IDENTIFIER8 id{};
        probe.d3d->GetAdapterIdentifier(0, 0, &id);
        softwareRenderer = ChooseDxtUpload(id.Description) == GlDxtUpload::Decoded;
    }
    for (D3DFORMAT format : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5}) {
        std::vector<std::vector<BYTE>> blocks, again;
        const GfxImage compressed = DrawWithUpload("compressed", format, &blocks);
        const GfxImage decoded = DrawWithUpload("decoded", format, &again);
        ASSERT_EQ(compressed.pixels.size(), 64u * 32u) << format;
        ASSERT_EQ(decoded.pixels.size(), compressed.pixels.size()) << format;
        ASSERT_EQ(blocks, again);

        // Both agree with the codec's own decoding, texel for texel.
        for (UINT l = 0; l < 2; ++l) {
            const UINT w = kW >> l, hgt = kH >> l, top = l == 0 ? 0 : 16;
            std::vector<std::uint32_t> texels(std::size_t{w} * hgt);
            DecodeDxtImage(blocks[l].data(), ((w + 3) / 4) * DxtBytesPerBlock(format), format, w, hgt, texels.data());
            for (UINT y = 0; y < hgt; ++y) {
                for (UINT x = 0; x < w; ++x) {
                    const std::uint32_t texel = texels[std::size_t{y} * w + x];
                    const std::uint32_t alpha = texel >> 24;
                    EXPECT_EQ(decoded.At(x, top + y) & 0xFFFFFF, texel & 0xFFFFFF)
                        << "format " << format << " level " << l << " texel " << x << "," << y;
                    EXPECT_EQ(decoded.At(32 + x, top + y) & 0xFFFFFF, alpha * 0x010101u)
                        << "format " << format << " level " << l << " alpha " << x << "," << y;
                }
            }
        }
        // The driver's own decoding rounds the interpolated colours its own way: Mesa's
        // software S3TC differs from the codec by at most one level in a channel.
        if (!softwareRenderer) continue;
        int differing = 0;
        for (std::size_t i = 0; i < compressed.pixels.size(); ++i) {
            const std::uint32_t a = decoded.pixels[i], b = compressed.pixels[i];
            for (int shift : {0, 8, 16}) {
                const int step = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
                ASSERT_LE(std::abs(step), 1) << "format " << format << " pixel " << i % 64 << "," << i / 64;
            }
            differing += (a & 0xFFFFFF) != (b & 0xFFFFFF) ? 1 : 0;
        }
        RecordProperty(std::string("differing_pixels_") + std::to_string(format), differing);
    }
}

}  // namespace
