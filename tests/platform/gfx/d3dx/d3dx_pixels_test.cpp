// Resampling, mip levels, texel formats and DXT blocks, against values worked out by hand.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/gfx/d3dx/dxt_codec.h"
#include "platform/gfx/d3dx/image_resample.h"
#include "platform/gfx/d3dx/pixel_format.h"

namespace {

Image Make(std::uint32_t w, std::uint32_t h, std::vector<std::uint32_t> argb) {
    Image img;
    img.width = w;
    img.height = h;
    img.argb = std::move(argb);
    return img;
}

std::vector<std::uint32_t> Blue(const Image& img) {
    std::vector<std::uint32_t> out;
    for (std::uint32_t c : img.argb) out.push_back(c & 0xFF);
    return out;
}

TEST(ImageResample, filters_give_their_hand_computed_values) {
    const Image src = Make(4, 1, {0xFF000000, 0xFF000000, 0xFF0000FF, 0xFF0000FF});
    // Box halves exactly; the triangle (tent of radius 2) spreads a quarter over the edge.
    EXPECT_EQ(Blue(ResizeImage(src, 2, 1, D3DX_FILTER_BOX)), (std::vector<std::uint32_t>{0, 255}));
    EXPECT_EQ(Blue(ResizeImage(src, 2, 1, D3DX_FILTER_TRIANGLE)), (std::vector<std::uint32_t>{32, 223}));
    EXPECT_EQ(Blue(ResizeImage(src, 2, 1, D3DX_DEFAULT)), (std::vector<std::uint32_t>{32, 223}));
    EXPECT_EQ(Blue(ResizeImage(src, 2, 1, D3DX_FILTER_POINT)), (std::vector<std::uint32_t>{0, 255}));
    // Bilinear magnification with clamped edges.
    const Image two = Make(2, 1, {0xFF000000, 0xFF0000FF});
    EXPECT_EQ(Blue(ResizeImage(two, 4, 1, D3DX_FILTER_LINEAR)), (std::vector<std::uint32_t>{0, 64, 191, 255}));
    EXPECT_EQ(Blue(ResizeImage(two, 4, 1, D3DX_FILTER_POINT)), (std::vector<std::uint32_t>{0, 0, 255, 255}));
    // No filter: cropped or padded with transparent black.
    Image padded = ResizeImage(two, 3, 2, D3DX_FILTER_NONE);
    EXPECT_EQ(padded.argb, (std::vector<std::uint32_t>{0xFF000000, 0xFF0000FF, 0, 0, 0, 0}));
    // The same size is an exact copy whatever the filter.
    const Image noisy = Make(3, 2, {0x12345678, 0x9ABCDEF0, 0x0F1E2D3C, 0xFFFFFFFF, 0, 0x80808080});
    for (DWORD f : {D3DX_FILTER_LINEAR, D3DX_FILTER_TRIANGLE, D3DX_FILTER_BOX, D3DX_DEFAULT}) {
        EXPECT_EQ(ResizeImage(noisy, 3, 2, f).argb, noisy.argb);
    }
}

TEST(ImageResample, mip_levels_average_and_count_down_to_one_texel) {
    const Image level = Make(4, 2, {0x00000000, 0x04040404, 0x10203040, 0x10203040,
                                    0x08080808, 0x0C0C0C0D, 0x10203040, 0x10203040});
    Image next = NextMipLevel(level, D3DX_DEFAULT);
    ASSERT_EQ(next.width, 2u);
    ASSERT_EQ(next.height, 1u);
    EXPECT_EQ(next.argb, (std::vector<std::uint32_t>{0x06060606, 0x10203040}));  // (0+4+8+13+2)/4 = 6
    Image last = NextMipLevel(NextMipLevel(next, D3DX_DEFAULT), D3DX_DEFAULT);
    EXPECT_EQ(last.width, 1u);
    EXPECT_EQ(last.height, 1u);
    // An odd side takes the area average: a 3x1 row of 0, 90, 180 -> 1x1 of 90.
    Image odd = NextMipLevel(Make(3, 1, {0xFF000000, 0xFF00005A, 0xFF0000B4}), D3DX_FILTER_BOX);
    EXPECT_EQ(odd.argb, (std::vector<std::uint32_t>{0xFF00005A}));
    EXPECT_EQ(FullMipCount(256, 64), 9u);
    EXPECT_EQ(FullMipCount(5, 3), 3u);
    EXPECT_EQ(FullMipCount(1, 1), 1u);
}

TEST(PixelFormat, one_texel_in_every_format) {
    const Image texel = Make(1, 1, {0x80FF8000});
    struct Case { D3DFORMAT format; std::vector<std::uint8_t> bytes; };
    const Case cases[] = {
        {D3DFMT_A8R8G8B8, {0x00, 0x80, 0xFF, 0x80}}, {D3DFMT_X8R8G8B8, {0x00, 0x80, 0xFF, 0xFF}},
        {D3DFMT_R8G8B8, {0x00, 0x80, 0xFF}},         {D3DFMT_R5G6B5, {0x00, 0xFC}},
        {D3DFMT_A1R5G5B5, {0x00, 0xFE}},             {D3DFMT_X1R5G5B5, {0x00, 0xFE}},
        {D3DFMT_A4R4G4B4, {0x80, 0x8F}},             {D3DFMT_X4R4G4B4, {0x80, 0xFF}},
        {D3DFMT_A8, {0x80}},                         {D3DFMT_L8, {146}},
        {D3DFMT_A8L8, {146, 0x80}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> out(8, 0xCD);
        ASSERT_TRUE(WriteImageLevel(texel, c.format, false, out.data(), 8)) << c.format;
        EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + static_cast<long>(c.bytes.size())), c.bytes)
            << "format " << c.format;
        EXPECT_EQ(out[c.bytes.size()], 0xCD) << "wrote past the texel, format " << c.format;
    }
    // Alpha below one half clears the A1 bit.
    std::vector<std::uint8_t> out(2);
    ASSERT_TRUE(WriteImageLevel(Make(1, 1, {0x7FFF8000}), D3DFMT_A1R5G5B5, false, out.data(), 2));
    EXPECT_EQ(out[1], 0x7E);
    EXPECT_FALSE(WriteImageLevel(texel, D3DFMT_D16, false, out.data(), 2));
    EXPECT_EQ(PixelFormatRowBytes(D3DFMT_DXT1, 5), 16u);
    EXPECT_EQ(PixelFormatRowBytes(D3DFMT_DXT5, 4), 16u);
    EXPECT_EQ(PixelFormatRowCount(D3DFMT_DXT3, 5), 2u);
    EXPECT_EQ(PixelFormatRowBytes(D3DFMT_R5G6B5, 5), 10u);
}

TEST(PixelFormat, rows_follow_the_pitch_and_dither_keeps_the_average) {
    Image grey = Make(8, 8, std::vector<std::uint32_t>(64, 0xFF646464));  // 100
    std::vector<std::uint8_t> rows(8 * 20, 0xCD);
    ASSERT_TRUE(WriteImageLevel(grey, D3DFMT_R5G6B5, false, rows.data(), 20));
    EXPECT_EQ(rows[16], 0xCD);  // the pitch's padding is left alone
    std::uint16_t plain;
    std::memcpy(&plain, &rows[20 * 3 + 2 * 5], 2);
    EXPECT_EQ(plain >> 11, 12u);  // 100 * 31 / 255 = 12.2
    ASSERT_TRUE(WriteImageLevel(grey, D3DFMT_R5G6B5, true, rows.data(), 20));
    double sum = 0;
    int distinct = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint16_t v;
            std::memcpy(&v, &rows[static_cast<std::size_t>(20 * y + 2 * x)], 2);
            unsigned r = v >> 11;
            distinct += r == 13 ? 1 : 0;
            sum += (r << 3) | (r >> 2);
        }
    EXPECT_NEAR(sum / 64, 100.0, 1.0);
    EXPECT_GT(distinct, 0);
}

std::uint32_t MaxError(const std::uint32_t a[16], const std::uint32_t b[16], int shift) {
    std::uint32_t worst = 0;
    for (int i = 0; i < 16; ++i) {
        int d = static_cast<int>((a[i] >> shift) & 0xFF) - static_cast<int>((b[i] >> shift) & 0xFF);
        worst = std::max<std::uint32_t>(worst, static_cast<std::uint32_t>(std::abs(d)));
    }
    return worst;
}

TEST(DxtCodec, block_layout_and_exact_colours) {
    std::uint32_t solid[16];
    std::fill(std::begin(solid), std::end(solid), 0xFFFF8200u);  // exactly 565-representable
    std::uint8_t block[16];
    EncodeDxtBlock(solid, D3DFMT_DXT1, block);
    EXPECT_EQ(std::vector<std::uint8_t>(block, block + 8), (std::vector<std::uint8_t>{0x00, 0xFC, 0x00, 0xFC, 0, 0, 0, 0}));
    std::uint32_t two[16], out[16];
    for (int i = 0; i < 16; ++i) two[i] = (i % 3 == 0) ? 0xFF0000FFu : 0xFFFF8200u;
    for (D3DFORMAT f : {D3DFMT_DXT1, D3DFMT_DXT3, D3DFMT_DXT5}) {
        EncodeDxtBlock(two, f, block);
        DecodeDxtBlock(block, f, out);
        EXPECT_EQ(std::vector<std::uint32_t>(out, out + 16), std::vector<std::uint32_t>(two, two + 16)) << f;
    }
}

TEST(DxtCodec, gradients_alpha_and_transparency_stay_close) {
    std::uint32_t ramp[16], out[16];
    for (std::uint32_t i = 0; i < 16; ++i) ramp[i] = ((i * 17) << 24) | ((i * 16) << 16) | ((255 - i * 16) << 8) | 0x40;
    std::uint8_t block[16];
    EncodeDxtBlock(ramp, D3DFMT_DXT5, block);
    DecodeDxtBlock(block, D3DFMT_DXT5, out);
    EXPECT_LE(MaxError(ramp, out, 24), 19u);  // eight alpha levels over 0..255: half a step
    // 16 colours on a line over 0..240 with four palette entries: at most half of a step of 80.
    for (int s : {0, 8, 16}) EXPECT_LE(MaxError(ramp, out, s), 41u);
    EncodeDxtBlock(ramp, D3DFMT_DXT3, block);
    DecodeDxtBlock(block, D3DFMT_DXT3, out);
    EXPECT_EQ(MaxError(ramp, out, 24), 0u);  // multiples of 17 are exact in four bits
    // DXT1: alpha below one half becomes transparent black, the rest stays opaque.
    EncodeDxtBlock(ramp, D3DFMT_DXT1, block);
    DecodeDxtBlock(block, D3DFMT_DXT1, out);
    for (int i = 0; i < 16; ++i) {
        if ((ramp[i] >> 24) < 128) {
            EXPECT_EQ(out[i], 0u) << i;
        } else {
            EXPECT_EQ(out[i] >> 24, 255u) << i;
        }
    }
    // DXT2 stores colour premultiplied by alpha.
    std::uint32_t half[16];
    std::fill(std::begin(half), std::end(half), 0x88FF0000u);
    EncodeDxtBlock(half, D3DFMT_DXT2, block);
    DecodeDxtBlock(block, D3DFMT_DXT2, out);
    EXPECT_EQ(out[5] >> 24, 0x88u);
    EXPECT_NEAR(static_cast<int>((out[5] >> 16) & 0xFF), 0x88, 4);
}

TEST(PixelFormat, small_levels_fill_whole_dxt_blocks) {
    const Image tiny = Make(2, 1, {0xFFFF0000, 0xFF0000FF});
    std::uint8_t block[16];
    ASSERT_TRUE(WriteImageLevel(tiny, D3DFMT_DXT1, false, block, 8));
    std::uint32_t out[16];
    DecodeDxtBlock(block, D3DFMT_DXT1, out);
    EXPECT_EQ(out[0], 0xFFFF0000u);
    EXPECT_EQ(out[1], 0xFF0000FFu);
    EXPECT_EQ(out[15], 0xFF0000FFu);  // edge texels repeat
}

}  // namespace
