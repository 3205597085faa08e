// Texture creation from image files, on the recording device: sizes, mip levels, formats,
// and the failure codes (out of video memory apart from everything else).
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../gfx_test_util.h"
#include "platform/gfx/d3dx/d3dx_texture.h"
#include "platform/gfx/d3dx/dxt_codec.h"
#include "platform/gfx/jpeg_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A top-down 32-bit TGA of the given texels.
Bytes Tga32(std::uint16_t w, std::uint16_t h, const std::vector<std::uint32_t>& argb) {
    Bytes b = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0,
               static_cast<std::uint8_t>(w), static_cast<std::uint8_t>(w >> 8),
               static_cast<std::uint8_t>(h), static_cast<std::uint8_t>(h >> 8), 32, 0x28};
    for (std::uint32_t c : argb)
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<std::uint8_t>(c >> (8 * k)));
    return b;
}

std::vector<std::uint32_t> Pattern(std::uint32_t w, std::uint32_t h) {
    std::vector<std::uint32_t> p;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) p.push_back(0x80000000u | (x * 60) << 16 | (y * 60) << 8 | 0x11);
    return p;
}

struct TextureFixture : testing::Test {
    RecordingControl rec;
    DeviceHolder holder;
    IDirect3DTexture8* texture = nullptr;

    void SetUp() override { ASSERT_EQ(MakeRecordingDevice(rec, holder), D3D_OK); }
    // A new device whose object was told `configure` before it was made.
    template <typename F>
    void Remake(F configure) {
        if (texture) texture->Release();
        texture = nullptr;
        holder.Reset();
        rec = RecordingControl{};
        configure(rec);
        ASSERT_EQ(MakeRecordingDevice(rec, holder), D3D_OK);
    }
    void TearDown() override {
        if (texture) texture->Release();
    }

    HRESULT Load(const Bytes& file, UINT w, UINT h, UINT levels, D3DFORMAT format, DWORD filter = D3DX_FILTER_POINT,
                 D3DXIMAGE_INFO* info = nullptr, D3DCOLOR key = 0) {
        if (texture) texture->Release();
        texture = nullptr;
        return D3DXCreateTextureFromFileInMemoryEx(holder.device, file.data(), static_cast<UINT>(file.size()), w, h,
                                                   levels, 0, format, D3DPOOL_MANAGED, filter, D3DX_FILTER_BOX, key,
                                                   info, nullptr, &texture);
    }

    // Level `level` as 32-bit words (A8R8G8B8 / X8R8G8B8 textures).
    std::vector<std::uint32_t> Texels32(UINT level) {
        D3DSURFACE_DESC desc{};
        texture->GetLevelDesc(level, &desc);
        D3DLOCKED_RECT locked{};
        EXPECT_EQ(texture->LockRect(level, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
        std::vector<std::uint32_t> out(std::size_t{desc.Width} * desc.Height);
        for (UINT y = 0; y < desc.Height; ++y)
            std::memcpy(&out[std::size_t{y} * desc.Width], static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch,
                        desc.Width * 4);
        texture->UnlockRect(level);
        return out;
    }
};

TEST_F(TextureFixture, a_file_becomes_a_full_chain_in_its_own_format) {
    const auto texels = Pattern(4, 2);
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(Load(Tga32(4, 2, texels), 0, 0, 0, D3DFMT_UNKNOWN, D3DX_DEFAULT, &info), D3D_OK);
    EXPECT_EQ(info.Width, 4u);
    EXPECT_EQ(info.Height, 2u);
    EXPECT_EQ(info.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_TGA);
    ASSERT_EQ(texture->GetLevelCount(), 3u);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Pool, D3DPOOL_MANAGED);
    EXPECT_EQ(Texels32(0), texels);  // same size: exact, even with the default filter
    // Level 1 (2x1) averages 2x2 blocks: red (0+60+0+60)/4 = 30 and (120+180+120+180)/4 = 150,
    // green (0+0+60+60)/4 = 30.
    EXPECT_EQ(Texels32(1), (std::vector<std::uint32_t>{0x801E1E11, 0x80961E11}));
    EXPECT_EQ(Texels32(2).size(), 1u);
    const RecordedCall* create = rec.Last("CreateTexture");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->args[0], 4u);
    EXPECT_EQ(create->args[2], 3u);
}

TEST_F(TextureFixture, requested_size_levels_and_format) {
    ASSERT_EQ(Load(Tga32(2, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFFFFFFFF}), 4, 4, 2, D3DFMT_X8R8G8B8), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 2u);
    EXPECT_EQ(Texels32(0), (std::vector<std::uint32_t>{0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00,
                                                       0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00,
                                                       0xFFFF0000, 0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF,
                                                       0xFFFF0000, 0xFFFF0000, 0xFFFFFFFF, 0xFFFFFFFF}));
    // 16-bit: the reduced retry's format.
    ASSERT_EQ(Load(Tga32(1, 1, {0x80FF8000}), 256, 256, 0, D3DFMT_A1R5G5B5), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 9u);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(8, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::uint16_t v;
    std::memcpy(&v, locked.pBits, 2);
    texture->UnlockRect(8);
    EXPECT_EQ(v, 0xFE00u);
    // More levels than the chain has are capped; a colour key clears matching texels.
    ASSERT_EQ(Load(Tga32(2, 1, {0xFF00FF00, 0xFF123456}), 0, 0, 7, D3DFMT_UNKNOWN, D3DX_FILTER_POINT, nullptr, 0xFF00FF00),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 2u);
    EXPECT_EQ(Texels32(0), (std::vector<std::uint32_t>{0x00000000, 0xFF123456}));
}

TEST_F(TextureFixture, dxt_when_asked_and_a_supported_format_when_not) {
    ASSERT_EQ(Load(Tga32(4, 4, std::vector<std::uint32_t>(16, 0xFFFF8200)), 0, 0, 1, D3DFMT_DXT3), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_DXT3);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    std::uint32_t out[16];
    DecodeDxtBlock(static_cast<const std::uint8_t*>(locked.pBits), D3DFMT_DXT3, out);
    texture->UnlockRect(0);
    EXPECT_EQ(out[7], 0xFFFF8200u);

    // A device without DXT: opaque images fall back to X8R8G8B8, images with alpha to A8R8G8B8.
    Remake([](RecordingControl& r) { r.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5}; });
    ASSERT_EQ(Load(Tga32(4, 4, std::vector<std::uint32_t>(16, 0xFFFF8200)), 0, 0, 1, D3DFMT_DXT1), D3D_OK);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_X8R8G8B8);
    ASSERT_EQ(Load(Tga32(4, 4, std::vector<std::uint32_t>(16, 0x80FF8200)), 0, 0, 1, D3DFMT_DXT5), D3D_OK);
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
}

TEST_F(TextureFixture, jpeg_files_load_as_opaque_textures) {
    Image img;
    img.width = 16;
    img.height = 8;
    img.argb.assign(128, 0xFF4080C0);
    Bytes jpeg;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(img, JpegEncodeOptions{}, &jpeg, &error)) << error;
    D3DXIMAGE_INFO info{};
    ASSERT_EQ(Load(jpeg, 0, 0, 0, D3DFMT_UNKNOWN, D3DX_DEFAULT, &info), D3D_OK);
    EXPECT_EQ(info.ImageFileFormat, D3DXIFF_JPG);
    EXPECT_EQ(texture->GetLevelCount(), 5u);
    std::uint32_t c = Texels32(4)[0];
    EXPECT_EQ(c >> 24, 0xFFu);
    EXPECT_NEAR(static_cast<int>((c >> 16) & 0xFF), 0x40, 3);
    EXPECT_NEAR(static_cast<int>(c & 0xFF), 0xC0, 3);
}

TEST_F(TextureFixture, sizes_beyond_the_device_limit_are_halved) {
    Remake([](RecordingControl& r) { r.maxTextureWidth = 2048; });
    ASSERT_EQ(Load(Tga32(1, 1, {0xFFFFFFFF}), 8192, 1024, 1, D3DFMT_X8R8G8B8), D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 2048u);
    EXPECT_EQ(desc.Height, 256u);
}

TEST_F(TextureFixture, failures_are_told_apart) {
    const Bytes good = Tga32(2, 2, Pattern(2, 2));
    // Not an image.
    EXPECT_EQ(Load(Bytes{'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e', 0, 0, 0, 0, 0, 0, 0}, 0, 0, 0,
                   D3DFMT_UNKNOWN),
              D3DXERR_INVALIDDATA);
    EXPECT_EQ(texture, nullptr);
    // The device is out of video memory: passed through as such.
    rec.resourceResult = D3DERR_OUTOFVIDEOMEMORY;
    EXPECT_EQ(Load(good, 0, 0, 0, D3DFMT_UNKNOWN), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(texture, nullptr);
    // Any other creation failure is passed through unchanged too.
    rec.resourceResult = E_FAIL;
    EXPECT_EQ(Load(good, 0, 0, 0, D3DFMT_UNKNOWN), E_FAIL);
    rec.resourceResult = D3D_OK;
    // A memory budget: the full-size texture does not fit, the reduced 16-bit retry does.
    Remake([](RecordingControl& r) { r.textureMemoryBytes = 300 * 1024; });
    const Bytes big = Tga32(512, 512, std::vector<std::uint32_t>(512 * 512, 0xFF336699));
    EXPECT_EQ(Load(big, 0, 0, 0, D3DFMT_UNKNOWN, D3DX_DEFAULT), D3DERR_OUTOFVIDEOMEMORY);
    EXPECT_EQ(Load(big, 256, 256, 0, D3DFMT_A1R5G5B5, D3DX_DEFAULT), D3D_OK);
    // Bad arguments; the output is cleared.
    IDirect3DTexture8* other = texture;
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(nullptr, good.data(), 18, 0, 0, 0, 0, D3DFMT_UNKNOWN,
                                                  D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr,
                                                  &other),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(other, nullptr);
    EXPECT_EQ(D3DXCreateTextureFromFileInMemory(holder.device, good.data(), 0, &other), D3DERR_INVALIDCALL);
}

TEST_F(TextureFixture, create_texture_fills_in_defaults) {
    ASSERT_EQ(D3DXCreateTexture(holder.device, 0, 0, 1, D3DUSAGE_RENDERTARGET, D3DFMT_UNKNOWN, D3DPOOL_DEFAULT, &texture),
              D3D_OK);
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(0, &desc);
    EXPECT_EQ(desc.Width, 256u);
    EXPECT_EQ(desc.Height, 256u);
    EXPECT_EQ(desc.Format, D3DFMT_A8R8G8B8);
    EXPECT_EQ(desc.Usage, D3DUSAGE_RENDERTARGET);
    texture->Release();
    texture = nullptr;
    ASSERT_EQ(D3DXCreateTexture(holder.device, 100, 60, 0, 0, D3DFMT_R5G6B5, D3DPOOL_MANAGED, &texture), D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 7u);
    UINT w = 5000, h = 10, levels = 0;
    D3DFORMAT f = D3DFMT_UNKNOWN;
    EXPECT_EQ(D3DXCheckTextureRequirements(holder.device, &w, &h, &levels, 0, &f, D3DPOOL_MANAGED), D3D_OK);
    EXPECT_EQ(w, 1250u);
    EXPECT_EQ(h, 2u);
    EXPECT_EQ(levels, 11u);
    EXPECT_EQ(f, D3DFMT_A8R8G8B8);
}

}  // namespace
