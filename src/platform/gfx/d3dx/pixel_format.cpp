#include "platform/gfx/d3dx/pixel_format.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/d3dx/dxt_codec.h"

namespace {

// 4x4 ordered-dither thresholds 0..15.
constexpr std::uint8_t kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};

struct Quantizer {
    bool dither;
    std::uint32_t x, y;
    // 8-bit value to 0..max.
    std::uint32_t operator()(std::uint32_t v, std::uint32_t max) const {
        if (max == 255) return v;
        if (!dither) return (v * max + 127) / 255;
        float offset = (static_cast<float>(kBayer[y & 3][x & 3]) + 0.5f) / 16.0f;
        float q = std::floor(static_cast<float>(v * max) / 255.0f + offset);
        return static_cast<std::uint32_t>(std::clamp(q, 0.0f, static_cast<float>(max)));
    }
};

std::uint32_t Luminance(std::uint32_t c) {
    float l = 0.2126f * static_cast<float>((c >> 16) & 0xFF) + 0.7152f * static_cast<float>((c >> 8) & 0xFF) +
              0.0722f * static_cast<float>(c & 0xFF);
    return static_cast<std::uint32_t>(std::clamp(std::lround(l), 0L, 255L));
}

void Store16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}

void Store32(std::uint8_t* p, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(v >> (8 * k));
}

}  // namespace

bool CanWritePixelFormat(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_R8G8B8: case D3DFMT_R5G6B5:
        case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4: case D3DFMT_X4R4G4B4:
        case D3DFMT_A8: case D3DFMT_L8: case D3DFMT_A8L8:
            return true;
        default:
            return D3dFormatIsDxt(format);
    }
}

bool PixelFormatHasAlpha(D3DFORMAT format) {
    switch (format) {
        case D3DFMT_A8R8G8B8: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4: case D3DFMT_A8: case D3DFMT_A8L8:
        case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5:
            return true;
        default:
            return false;  // DXT1 holds only one bit, and only when asked for it
    }
}

std::size_t PixelFormatRowBytes(D3DFORMAT format, std::uint32_t width) {
    if (D3dFormatIsDxt(format)) return std::size_t{(width + 3) / 4} * DxtBytesPerBlock(format);
    return std::size_t{width} * D3dFormatBytesPerPixel(format);
}

std::uint32_t PixelFormatRowCount(D3DFORMAT format, std::uint32_t height) {
    return D3dFormatIsDxt(format) ? (height + 3) / 4 : height;
}

bool WriteImageLevel(const Image& image, D3DFORMAT format, bool dither, void* rows, int pitch) {
    if (!CanWritePixelFormat(format) || rows == nullptr) return false;
    auto* base = static_cast<std::uint8_t*>(rows);
    const std::uint32_t w = image.width, h = image.height;
    if (D3dFormatIsDxt(format)) {
        const unsigned blockBytes = DxtBytesPerBlock(format);
        for (std::uint32_t by = 0; by < (h + 3) / 4; ++by) {
            for (std::uint32_t bx = 0; bx < (w + 3) / 4; ++bx) {
                // Levels smaller than a block repeat their edge texels.
                std::uint32_t texels[16];
                for (std::uint32_t i = 0; i < 16; ++i) {
                    std::uint32_t x = std::min(bx * 4 + i % 4, w - 1), y = std::min(by * 4 + i / 4, h - 1);
                    texels[i] = image.At(x, y);
                }
                EncodeDxtBlock(texels, format, base + std::ptrdiff_t{pitch} * by + std::size_t{bx} * blockBytes);
            }
        }
        return true;
    }
    for (std::uint32_t y = 0; y < h; ++y) {
        std::uint8_t* row = base + std::ptrdiff_t{pitch} * y;
        for (std::uint32_t x = 0; x < w; ++x) {
            const std::uint32_t c = image.At(x, y);
            const std::uint32_t a = c >> 24, r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
            const Quantizer q{dither, x, y};
            switch (format) {
                case D3DFMT_A8R8G8B8: Store32(row + 4 * x, c); break;
                case D3DFMT_X8R8G8B8: Store32(row + 4 * x, c | 0xFF000000u); break;
                case D3DFMT_R8G8B8:
                    row[3 * x] = static_cast<std::uint8_t>(b);
                    row[3 * x + 1] = static_cast<std::uint8_t>(g);
                    row[3 * x + 2] = static_cast<std::uint8_t>(r);
                    break;
                case D3DFMT_R5G6B5: Store16(row + 2 * x, q(r, 31) << 11 | q(g, 63) << 5 | q(b, 31)); break;
                case D3DFMT_X1R5G5B5: Store16(row + 2 * x, 0x8000u | q(r, 31) << 10 | q(g, 31) << 5 | q(b, 31)); break;
                case D3DFMT_A1R5G5B5:
                    Store16(row + 2 * x, (a >= 128 ? 0x8000u : 0u) | q(r, 31) << 10 | q(g, 31) << 5 | q(b, 31));
                    break;
                case D3DFMT_A4R4G4B4: Store16(row + 2 * x, q(a, 15) << 12 | q(r, 15) << 8 | q(g, 15) << 4 | q(b, 15)); break;
                case D3DFMT_X4R4G4B4: Store16(row + 2 * x, 0xF000u | q(r, 15) << 8 | q(g, 15) << 4 | q(b, 15)); break;
                case D3DFMT_A8: row[x] = static_cast<std::uint8_t>(a); break;
                case D3DFMT_L8: row[x] = static_cast<std::uint8_t>(Luminance(c)); break;
                case D3DFMT_A8L8: Store16(row + 2 * x, a << 8 | Luminance(c)); break;
                default: return false;
            }
        }
    }
    return true;
}
