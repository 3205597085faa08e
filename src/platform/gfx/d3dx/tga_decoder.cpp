// Truevision TGA: an 18-byte header, an optional id field, an optional colour map, then the
// pixels (raw or run-length packets). There is no signature, so every header field is checked
// before anything is trusted.
#include <cstring>

#include "platform/gfx/d3dx/byte_reader.h"
#include "platform/gfx/d3dx/image_decoders.h"

namespace {

struct TgaHeader {
    std::uint8_t idLength, colorMapType, imageType;
    std::uint16_t mapFirst, mapLength;
    std::uint8_t mapEntryBits;
    std::uint16_t width, height;
    std::uint8_t pixelBits, descriptor;
};

bool Fail(std::string* error, const char* why) {
    if (error) *error = std::string("TGA: ") + why;
    return false;
}

std::uint32_t Expand5(std::uint32_t v) { return (v << 3) | (v >> 2); }

// One stored pixel or map entry of 2, 3 or 4 bytes (little-endian BGR(A) / A1R5G5B5) to ARGB.
std::uint32_t ToArgb(const std::uint8_t* p, unsigned bytes, bool alpha16) {
    switch (bytes) {
        case 2: {
            std::uint32_t v = static_cast<std::uint32_t>(p[0] | (p[1] << 8));
            std::uint32_t a = (!alpha16 || (v & 0x8000u)) ? 0xFFu : 0u;
            return (a << 24) | (Expand5((v >> 10) & 31) << 16) | (Expand5((v >> 5) & 31) << 8) |
                   Expand5(v & 31);
        }
        case 3:
            return 0xFF000000u | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
        default:
            return (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[1]} << 8) | p[0];
    }
}

}  // namespace

bool DecodeTga(const std::uint8_t* data, std::size_t size, Image* out, std::string* error) {
    *out = Image{};
    if (data == nullptr) return Fail(error, "no data");
    platform::d3dx::ByteReader in(data, size);
    TgaHeader h{};
    if (!in.U8(&h.idLength) || !in.U8(&h.colorMapType) || !in.U8(&h.imageType) || !in.U16(&h.mapFirst) ||
        !in.U16(&h.mapLength) || !in.U8(&h.mapEntryBits) || !in.Skip(4) || !in.U16(&h.width) ||
        !in.U16(&h.height) || !in.U8(&h.pixelBits) || !in.U8(&h.descriptor)) {
        return Fail(error, "file shorter than its header");
    }
    const bool rle = h.imageType >= 9;
    const unsigned kind = rle ? h.imageType - 8u : h.imageType;  // 1 mapped, 2 true colour, 3 grey
    if (kind < 1 || kind > 3 || (rle && h.imageType > 11)) return Fail(error, "unsupported image type");
    if (h.colorMapType > 1) return Fail(error, "bad colour-map type");
    if (kind == 1 && h.colorMapType != 1) return Fail(error, "colour-mapped image without a colour map");
    if (h.width == 0 || h.height == 0 || h.width > kMaxImageDimension || h.height > kMaxImageDimension) {
        return Fail(error, "bad picture size");
    }
    if (h.descriptor & 0xC0) return Fail(error, "interleaved pictures are not supported");
    const unsigned alphaBits = h.descriptor & 0x0Fu;

    unsigned pixelBytes = 0;
    bool alpha16 = false;
    if (kind == 1) {
        if (h.pixelBits != 8) return Fail(error, "colour-mapped images need 8-bit indices");
    } else if (kind == 2) {
        if (h.pixelBits != 15 && h.pixelBits != 16 && h.pixelBits != 24 && h.pixelBits != 32) {
            return Fail(error, "unsupported true-colour depth");
        }
        alpha16 = h.pixelBits == 16 && alphaBits >= 1;
    } else if (h.pixelBits != 8) {
        return Fail(error, "greyscale images need 8 bits per pixel");
    }
    pixelBytes = (h.pixelBits + 7u) / 8u;

    if (!in.Skip(h.idLength)) return Fail(error, "truncated id field");

    // The colour map (also present, and skipped, in unmapped files that carry one).
    std::vector<std::uint32_t> palette;
    bool paletteAlpha = false;
    if (h.colorMapType == 1) {
        unsigned entryBits = h.mapEntryBits;
        if (entryBits != 15 && entryBits != 16 && entryBits != 24 && entryBits != 32) {
            return Fail(error, "unsupported colour-map entry size");
        }
        unsigned entryBytes = (entryBits + 7u) / 8u;
        std::size_t mapBytes = std::size_t{h.mapLength} * entryBytes;
        if (mapBytes > in.Remaining()) return Fail(error, "truncated colour map");
        if (kind == 1) {
            if (std::size_t{h.mapFirst} + h.mapLength > 256 || h.mapLength == 0) {
                return Fail(error, "colour map does not fit 8-bit indices");
            }
            palette.assign(256, 0xFF000000u);
            bool map16Alpha = entryBits == 16 && alphaBits >= 1;
            for (unsigned i = 0; i < h.mapLength; ++i) {
                palette[h.mapFirst + i] = ToArgb(in.Current() + std::size_t{i} * entryBytes, entryBytes, map16Alpha);
            }
            paletteAlpha = entryBits == 32 || map16Alpha;
        }
        in.Skip(mapBytes);
    }

    const std::size_t pixelCount = std::size_t{h.width} * h.height;
    // Each packet byte yields at most 128 pixels; refuse before allocating for a picture the
    // remaining bytes cannot hold.
    if (!rle && pixelCount * pixelBytes > in.Remaining()) return Fail(error, "truncated pixel data");
    if (rle && pixelCount > in.Remaining() * 128) return Fail(error, "truncated pixel data");

    // Pixels in file order, still as stored bytes.
    std::vector<std::uint8_t> stored(pixelCount * pixelBytes);
    if (!rle) {
        std::memcpy(stored.data(), in.Current(), stored.size());
    } else {
        std::size_t done = 0;
        while (done < pixelCount) {
            std::uint8_t packet = 0;
            if (!in.U8(&packet)) return Fail(error, "truncated run-length data");
            std::size_t count = (packet & 0x7Fu) + 1u;
            if (count > pixelCount - done) return Fail(error, "run-length packet runs past the picture");
            if (packet & 0x80u) {
                if (in.Remaining() < pixelBytes) return Fail(error, "truncated run-length data");
                for (std::size_t i = 0; i < count; ++i) {
                    std::memcpy(&stored[(done + i) * pixelBytes], in.Current(), pixelBytes);
                }
                in.Skip(pixelBytes);
            } else {
                if (in.Remaining() < count * pixelBytes) return Fail(error, "truncated run-length data");
                std::memcpy(&stored[done * pixelBytes], in.Current(), count * pixelBytes);
                in.Skip(count * pixelBytes);
            }
            done += count;
        }
    }

    const bool topDown = (h.descriptor & 0x20u) != 0;
    const bool rightToLeft = (h.descriptor & 0x10u) != 0;
    out->width = h.width;
    out->height = h.height;
    out->argb.resize(pixelCount);
    for (std::size_t fy = 0; fy < h.height; ++fy) {
        std::size_t y = topDown ? fy : h.height - 1 - fy;
        for (std::size_t fx = 0; fx < h.width; ++fx) {
            std::size_t x = rightToLeft ? h.width - 1 - fx : fx;
            const std::uint8_t* p = &stored[(fy * h.width + fx) * pixelBytes];
            std::uint32_t c;
            if (kind == 1) {
                c = palette[*p];
            } else if (kind == 3) {
                c = 0xFF000000u | (std::uint32_t{*p} * 0x010101u);
            } else {
                c = ToArgb(p, pixelBytes, alpha16);
            }
            out->argb[y * h.width + x] = c;
        }
    }
    if (kind == 2 && pixelBytes == 4) {
        out->fileFormat = D3DFMT_A8R8G8B8;
    } else if (kind == 2 && pixelBytes == 2) {
        out->fileFormat = alpha16 ? D3DFMT_A1R5G5B5 : D3DFMT_X1R5G5B5;
    } else if (kind == 1 && paletteAlpha) {
        out->fileFormat = D3DFMT_A8R8G8B8;
    } else {
        out->fileFormat = D3DFMT_X8R8G8B8;
    }
    return true;
}
