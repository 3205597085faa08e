#include "platform/gfx/d3dx/dxt_codec.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

struct Rgb {
    float r, g, b;
};

std::uint16_t To565(const Rgb& c) {
    auto q = [](float v, int max) { return static_cast<std::uint16_t>(std::clamp(std::lround(v * max / 255.0f), 0L, static_cast<long>(max))); };
    return static_cast<std::uint16_t>((q(c.r, 31) << 11) | (q(c.g, 63) << 5) | q(c.b, 31));
}

void From565(std::uint16_t v, int out[3]) {
    int r = (v >> 11) & 31, g = (v >> 5) & 63, b = v & 31;
    out[0] = (r << 3) | (r >> 2);
    out[1] = (g << 2) | (g >> 4);
    out[2] = (b << 3) | (b >> 2);
}

// The four (or three) colours a decoder makes of two end points.
void Palette(std::uint16_t c0, std::uint16_t c1, bool fourColours, int palette[4][3]) {
    From565(c0, palette[0]);
    From565(c1, palette[1]);
    for (int k = 0; k < 3; ++k) {
        if (fourColours) {
            palette[2][k] = (2 * palette[0][k] + palette[1][k]) / 3;
            palette[3][k] = (palette[0][k] + 2 * palette[1][k]) / 3;
        } else {
            palette[2][k] = (palette[0][k] + palette[1][k]) / 2;
            palette[3][k] = 0;
        }
    }
}

void Put16(std::uint8_t* p, std::uint16_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
std::uint16_t Get16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// Colour block of the texels whose `use` flag is set; the others get `transparentIndex`
// (3 in DXT1's three-colour mode) or are coded like the rest when -1.
void EncodeColour(const Rgb colours[16], const bool use[16], bool allowTransparent, std::uint8_t* out) {
    int used = 0;
    Rgb mean{0, 0, 0};
    for (int i = 0; i < 16; ++i) {
        if (!use[i]) continue;
        mean.r += colours[i].r;
        mean.g += colours[i].g;
        mean.b += colours[i].b;
        ++used;
    }
    std::uint16_t c0 = 0, c1 = 0;
    if (used > 0) {
        mean = {mean.r / used, mean.g / used, mean.b / used};
        // Principal axis of the colours (power iteration on the covariance).
        float cov[6] = {0, 0, 0, 0, 0, 0};
        for (int i = 0; i < 16; ++i) {
            if (!use[i]) continue;
            float r = colours[i].r - mean.r, g = colours[i].g - mean.g, b = colours[i].b - mean.b;
            cov[0] += r * r; cov[1] += r * g; cov[2] += r * b;
            cov[3] += g * g; cov[4] += g * b; cov[5] += b * b;
        }
        // Start from the bounding box's diagonal, turned to follow the channels' correlation
        // (a fixed start such as (1, 1, 1) can be orthogonal to the axis sought).
        float lo3[3] = {255, 255, 255}, hi3[3] = {0, 0, 0};
        for (int i = 0; i < 16; ++i) {
            if (!use[i]) continue;
            const float c[3] = {colours[i].r, colours[i].g, colours[i].b};
            for (int k = 0; k < 3; ++k) {
                lo3[k] = std::min(lo3[k], c[k]);
                hi3[k] = std::max(hi3[k], c[k]);
            }
        }
        float axis[3] = {hi3[0] - lo3[0], hi3[1] - lo3[1], hi3[2] - lo3[2]};
        if (cov[1] < 0) axis[1] = -axis[1];  // green against red
        if (cov[2] < 0) axis[2] = -axis[2];  // blue against red
        if (axis[0] == 0 && cov[4] < 0) axis[2] = -axis[2];  // no red: blue against green
        for (int iter = 0; iter < 8; ++iter) {
            float x = cov[0] * axis[0] + cov[1] * axis[1] + cov[2] * axis[2];
            float y = cov[1] * axis[0] + cov[3] * axis[1] + cov[4] * axis[2];
            float z = cov[2] * axis[0] + cov[4] * axis[1] + cov[5] * axis[2];
            float len = std::sqrt(x * x + y * y + z * z);
            if (len < 1e-6f) break;
            axis[0] = x / len; axis[1] = y / len; axis[2] = z / len;
        }
        float lo = 0, hi = 0;
        for (int i = 0; i < 16; ++i) {
            if (!use[i]) continue;
            float t = (colours[i].r - mean.r) * axis[0] + (colours[i].g - mean.g) * axis[1] + (colours[i].b - mean.b) * axis[2];
            lo = std::min(lo, t);
            hi = std::max(hi, t);
        }
        c0 = To565({mean.r + axis[0] * hi, mean.g + axis[1] * hi, mean.b + axis[2] * hi});
        c1 = To565({mean.r + axis[0] * lo, mean.g + axis[1] * lo, mean.b + axis[2] * lo});
    }
    // Four colours need c0 > c1; three (with transparency) need c0 <= c1.
    const bool threeColours = allowTransparent;
    if ((threeColours && c0 > c1) || (!threeColours && c0 < c1)) std::swap(c0, c1);
    int palette[4][3];
    Palette(c0, c1, !threeColours, palette);
    std::uint32_t indices = 0;
    for (int i = 0; i < 16; ++i) {
        unsigned best = 0;
        if (!use[i]) {
            best = 3;
        } else if (c0 != c1) {
            float bestError = 1e30f;
            for (unsigned k = 0; k < (threeColours ? 3u : 4u); ++k) {
                float dr = colours[i].r - static_cast<float>(palette[k][0]);
                float dg = colours[i].g - static_cast<float>(palette[k][1]);
                float db = colours[i].b - static_cast<float>(palette[k][2]);
                float e = dr * dr + dg * dg + db * db;
                if (e < bestError) {
                    bestError = e;
                    best = k;
                }
            }
        }
        indices |= best << (2 * i);
    }
    Put16(out, c0);
    Put16(out + 2, c1);
    for (int k = 0; k < 4; ++k) out[4 + k] = static_cast<std::uint8_t>(indices >> (8 * k));
}

void EncodeExplicitAlpha(const std::uint32_t texels[16], std::uint8_t* out) {
    std::memset(out, 0, 8);
    for (int i = 0; i < 16; ++i) {
        unsigned a = ((texels[i] >> 24) * 15 + 127) / 255;
        out[i / 2] = static_cast<std::uint8_t>(out[i / 2] | (a << (4 * (i % 2))));
    }
}

void AlphaPalette(int a0, int a1, int palette[8]) {
    palette[0] = a0;
    palette[1] = a1;
    if (a0 > a1) {
        for (int i = 2; i < 8; ++i) palette[i] = ((8 - i) * a0 + (i - 1) * a1) / 7;
    } else {
        for (int i = 2; i < 6; ++i) palette[i] = ((6 - i) * a0 + (i - 1) * a1) / 5;
        palette[6] = 0;
        palette[7] = 255;
    }
}

void EncodeInterpolatedAlpha(const std::uint32_t texels[16], std::uint8_t* out) {
    int lo = 255, hi = 0;
    for (int i = 0; i < 16; ++i) {
        int a = static_cast<int>(texels[i] >> 24);
        lo = std::min(lo, a);
        hi = std::max(hi, a);
    }
    int palette[8];
    AlphaPalette(hi, lo, palette);
    std::uint64_t bits = 0;
    for (int i = 0; i < 16; ++i) {
        int a = static_cast<int>(texels[i] >> 24);
        unsigned best = 0;
        if (hi != lo) {
            int bestError = 1 << 20;
            for (unsigned k = 0; k < 8; ++k) {
                int e = std::abs(a - palette[k]);
                if (e < bestError) {
                    bestError = e;
                    best = k;
                }
            }
        }
        bits |= static_cast<std::uint64_t>(best) << (3 * i);
    }
    out[0] = static_cast<std::uint8_t>(hi);
    out[1] = static_cast<std::uint8_t>(lo);
    for (int k = 0; k < 6; ++k) out[2 + k] = static_cast<std::uint8_t>(bits >> (8 * k));
}

}  // namespace

unsigned DxtBytesPerBlock(D3DFORMAT format) {
    if (format == D3DFMT_DXT1) return 8;
    return D3dFormatIsDxt(format) ? 16 : 0;
}

void EncodeDxtBlock(const std::uint32_t texels[16], D3DFORMAT format, std::uint8_t* block) {
    const bool premultiply = format == D3DFMT_DXT2 || format == D3DFMT_DXT4;
    Rgb colours[16];
    bool use[16];
    bool anyTransparent = false;
    for (int i = 0; i < 16; ++i) {
        std::uint32_t c = texels[i];
        float a = premultiply ? static_cast<float>(c >> 24) / 255.0f : 1.0f;
        colours[i] = {static_cast<float>((c >> 16) & 0xFF) * a, static_cast<float>((c >> 8) & 0xFF) * a,
                      static_cast<float>(c & 0xFF) * a};
        use[i] = format != D3DFMT_DXT1 || (c >> 24) >= 128;
        anyTransparent = anyTransparent || !use[i];
    }
    if (format == D3DFMT_DXT1) {
        EncodeColour(colours, use, anyTransparent, block);
        return;
    }
    if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
        EncodeExplicitAlpha(texels, block);
    } else {
        EncodeInterpolatedAlpha(texels, block);
    }
    EncodeColour(colours, use, false, block + 8);
}

void DecodeDxtBlock(const std::uint8_t* block, D3DFORMAT format, std::uint32_t texels[16]) {
    const std::uint8_t* colour = format == D3DFMT_DXT1 ? block : block + 8;
    std::uint16_t c0 = Get16(colour), c1 = Get16(colour + 2);
    const bool four = format != D3DFMT_DXT1 || c0 > c1;
    int palette[4][3];
    Palette(c0, c1, four, palette);
    std::uint32_t indices = static_cast<std::uint32_t>(colour[4]) | (static_cast<std::uint32_t>(colour[5]) << 8) |
                            (static_cast<std::uint32_t>(colour[6]) << 16) | (static_cast<std::uint32_t>(colour[7]) << 24);
    int alphaPalette[8];
    std::uint64_t alphaBits = 0;
    if (format == D3DFMT_DXT4 || format == D3DFMT_DXT5) {
        AlphaPalette(block[0], block[1], alphaPalette);
        for (int k = 0; k < 6; ++k) alphaBits |= static_cast<std::uint64_t>(block[2 + k]) << (8 * k);
    }
    for (int i = 0; i < 16; ++i) {
        unsigned index = (indices >> (2 * i)) & 3u;
        std::uint32_t a = 255;
        if (format == D3DFMT_DXT1) {
            if (!four && index == 3) a = 0;
        } else if (format == D3DFMT_DXT2 || format == D3DFMT_DXT3) {
            a = ((block[i / 2] >> (4 * (i % 2))) & 0xFu) * 17u;
        } else {
            a = static_cast<std::uint32_t>(alphaPalette[(alphaBits >> (3 * i)) & 7u]);
        }
        const int* p = palette[index];
        texels[i] = (a << 24) | (static_cast<std::uint32_t>(p[0]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) |
                    static_cast<std::uint32_t>(p[2]);
    }
}

void DecodeDxtImage(const std::uint8_t* blocks, unsigned pitch, D3DFORMAT format, unsigned width,
                    unsigned height, std::uint32_t* texels) {
    const unsigned blockBytes = DxtBytesPerBlock(format);
    if (blockBytes == 0) return;
    std::uint32_t block[16];
    for (unsigned by = 0; by * 4 < height; ++by) {
        const std::uint8_t* row = blocks + std::size_t{by} * pitch;
        for (unsigned bx = 0; bx * 4 < width; ++bx) {
            DecodeDxtBlock(row + std::size_t{bx} * blockBytes, format, block);
            const unsigned w = std::min(4u, width - bx * 4), h = std::min(4u, height - by * 4);
            for (unsigned y = 0; y < h; ++y) {
                std::memcpy(texels + (std::size_t{by} * 4 + y) * width + bx * 4, block + y * 4,
                            w * sizeof(std::uint32_t));
            }
        }
    }
}
