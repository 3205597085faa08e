// Windows bitmaps: a 14-byte file header ("BM", size, offset of the pixels), an info header
// whose first field is its own size, then rows padded to four bytes, bottom row first unless
// the height is negative.
#include <bit>
#include <climits>

#include "platform/gfx/d3dx/byte_reader.h"
#include "platform/gfx/d3dx/image_decoders.h"

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

bool Fail(std::string* error, const char* why) {
    if (error) *error = std::string("BMP: ") + why;
    return false;
}

// One channel described by a bit mask, scaled to 0..255.
struct Channel {
    std::uint32_t mask = 0;
    unsigned shift = 0;
    unsigned bits = 0;

    explicit Channel(std::uint32_t m) : mask(m) {
        if (m != 0) {
            shift = static_cast<unsigned>(std::countr_zero(m));
            bits = static_cast<unsigned>(std::popcount(m));
        }
    }
    bool Contiguous() const { return mask == 0 || ((mask >> shift) & ((mask >> shift) + 1)) == 0; }
    std::uint32_t Get(std::uint32_t v, std::uint32_t missing) const {
        if (mask == 0) return missing;
        std::uint32_t x = (v & mask) >> shift;
        if (bits >= 8) return x >> (bits - 8);
        std::uint32_t max = (1u << bits) - 1u;
        return (x * 255u + max / 2u) / max;
    }
};

}  // namespace

bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image* out, std::string* error) {
    *out = Image{};
    if (data == nullptr) return Fail(error, "no data");
    platform::d3dx::ByteReader in(data, size);
    std::uint8_t b0 = 0, b1 = 0;
    std::uint32_t fileSize = 0, reserved = 0, pixelOffset = 0, infoSize = 0;
    if (!in.U8(&b0) || !in.U8(&b1) || b0 != 'B' || b1 != 'M') return Fail(error, "no \"BM\" signature");
    if (!in.U32(&fileSize) || !in.U32(&reserved) || !in.U32(&pixelOffset) || !in.U32(&infoSize)) {
        return Fail(error, "file shorter than its headers");
    }
    std::int32_t width = 0, height = 0;
    std::uint16_t planes = 0, bitCount = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t masks[4] = {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0};
    if (infoSize == 12) {  // OS/2 core header: 16-bit sizes, always bottom-up, no compression
        std::uint16_t w = 0, hgt = 0;
        if (!in.U16(&w) || !in.U16(&hgt) || !in.U16(&planes) || !in.U16(&bitCount)) {
            return Fail(error, "truncated info header");
        }
        width = w;
        height = hgt;
    } else if (infoSize >= 40 && infoSize <= 124) {
        std::uint32_t skip = 0;
        if (!in.I32(&width) || !in.I32(&height) || !in.U16(&planes) || !in.U16(&bitCount) ||
            !in.U32(&compression) || !in.Skip(20)) {
            return Fail(error, "truncated info header");
        }
        if (compression == kBiBitfields || compression == kBiAlphaBitfields) {
            // Masks follow the 40-byte header: inside V2+ headers, or just after a plain one.
            unsigned count = (compression == kBiAlphaBitfields || infoSize >= 56) ? 4 : 3;
            for (unsigned i = 0; i < count; ++i) {
                if (!in.U32(&masks[i])) return Fail(error, "truncated colour masks");
            }
            if (count == 3) masks[3] = 0;
            skip = infoSize > 40 ? infoSize - 40 - 4 * count : 0;
            if (infoSize > 40 && infoSize < 40 + 4 * count) return Fail(error, "bad info header size");
        } else {
            skip = infoSize - 40;
        }
        if (!in.Skip(skip)) return Fail(error, "truncated info header");
    } else {
        return Fail(error, "unsupported info header");
    }
    (void)fileSize;
    (void)reserved;

    if (planes != 1) return Fail(error, "plane count is not 1");
    if (bitCount != 24 && bitCount != 32) return Fail(error, "only 24- and 32-bit bitmaps are supported");
    if (compression != kBiRgb && !(bitCount == 32 && (compression == kBiBitfields || compression == kBiAlphaBitfields))) {
        return Fail(error, "unsupported compression");
    }
    if (height == INT_MIN || width <= 0 || height == 0) return Fail(error, "bad picture size");
    const bool topDown = height < 0;
    const std::uint32_t w = static_cast<std::uint32_t>(width);
    const std::uint32_t hgt = static_cast<std::uint32_t>(topDown ? -height : height);
    if (w > kMaxImageDimension || hgt > kMaxImageDimension) return Fail(error, "bad picture size");

    Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
    if (compression != kBiRgb) {
        if (!red.Contiguous() || !green.Contiguous() || !blue.Contiguous() || !alpha.Contiguous() ||
            (masks[0] & masks[1]) || (masks[0] & masks[2]) || (masks[1] & masks[2]) ||
            ((masks[0] | masks[1] | masks[2]) & masks[3])) {
            return Fail(error, "bad colour masks");
        }
    }
    const bool hasAlpha = compression != kBiRgb && masks[3] != 0;

    const std::size_t pixelBytes = bitCount / 8u;
    const std::size_t stride = (std::size_t{w} * pixelBytes + 3u) & ~std::size_t{3};
    // The last row's padding may be missing in files written by careless tools.
    const std::size_t needed = stride * (hgt - 1) + std::size_t{w} * pixelBytes;
    if (pixelOffset < in.Offset() || pixelOffset > size || size - pixelOffset < needed) {
        return Fail(error, "truncated pixel data");
    }
    const std::uint8_t* pixels = data + pixelOffset;
    out->width = w;
    out->height = hgt;
    out->argb.resize(std::size_t{w} * hgt);
    for (std::size_t fy = 0; fy < hgt; ++fy) {
        const std::uint8_t* row = pixels + fy * stride;
        std::size_t y = topDown ? fy : hgt - 1 - fy;
        std::uint32_t* dst = &out->argb[y * w];
        for (std::size_t x = 0; x < w; ++x) {
            const std::uint8_t* p = row + x * pixelBytes;
            if (bitCount == 24 || compression == kBiRgb) {
                dst[x] = 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
            } else {
                std::uint32_t v = std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) |
                                  (std::uint32_t{p[3]} << 24);
                dst[x] = (alpha.Get(v, 255) << 24) | (red.Get(v, 0) << 16) | (green.Get(v, 0) << 8) | blue.Get(v, 0);
            }
        }
    }
    out->fileFormat = hasAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8;
    return true;
}
