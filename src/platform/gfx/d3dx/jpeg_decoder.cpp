// JPEG through stb_image (Debian's libstb-dev, compiled from its header): one decoder on
// every platform, so a picture decodes to the same pixels on Linux and on Windows. Its SSE2
// paths (64-bit builds) give the same bits as its plain C paths (the 32-bit Windows build);
// the tests hold the two against each other.
//
// stb_image decodes what it can of a cut file and fills the rest; a picture with holes is a
// damaged file, not a texture, so the markers are walked first and a file whose scans do not
// run to an end-of-image marker that ends the file is refused.
#include <climits>
#include <cstdio>
#include <memory>

#include "platform/gfx/d3dx/image_decoders.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192  // kMaxImageDimension
#define STBI_FAILURE_USERMSG
#include <stb_image.h>

static_assert(STBI_MAX_DIMENSIONS == kMaxImageDimension);

namespace {

bool IsRestartMarker(std::uint8_t m) { return m >= 0xD0 && m <= 0xD7; }

// Walks the markers after SOI: each segment must lie inside the buffer, each scan's entropy-coded
// data must end at a marker, and the file must end with the EOI that follows. False for a cut
// or garbled file, and for a scan cut short by an EOI with more of the file after it.
bool RunsToEndOfImage(const std::uint8_t* d, std::size_t n) {
    std::size_t i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xFF) return false;
        const std::uint8_t marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++i;
            continue;
        }
        i += 2;
        if (marker == 0xD9) return i == n;
        if (IsRestartMarker(marker) || marker == 0x01) continue;  // markers without a length
        if (i + 1 >= n) return false;
        const std::size_t length = (std::size_t{d[i]} << 8) | d[i + 1];
        if (length < 2 || length > n - i) return false;
        i += length;
        if (marker == 0xDA) {
            // Entropy-coded data: FF 00 is a stuffed FF and FF D0..D7 a restart; any other FF xx
            // is the next marker.
            while (i + 1 < n && !(d[i] == 0xFF && d[i + 1] != 0x00 && !IsRestartMarker(d[i + 1]))) ++i;
        }
    }
    return false;
}

}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image* out, std::string* error) {
    *out = Image{};
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        if (error) *error = "JPEG: no start-of-image marker";
        return false;
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        if (error) *error = "JPEG: file too large";
        return false;
    }
    if (!RunsToEndOfImage(data, size)) {
        if (error) *error = "JPEG: the file is cut short or damaged (no end-of-image marker after its scans)";
        return false;
    }
    int width = 0;
    int height = 0;
    int components = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &components)) {
        if (error) *error = std::string("JPEG: ") + stbi_failure_reason();
        return false;
    }
    if (components != 1 && components != 3) {
        if (error) *error = "JPEG: only greyscale and YCbCr pictures are taken";
        return false;
    }
    int channels = 0;
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4), stbi_image_free);
    if (!rgba) {
        if (error) *error = std::string("JPEG: ") + stbi_failure_reason();
        return false;
    }
    out->width = static_cast<std::uint32_t>(width);
    out->height = static_cast<std::uint32_t>(height);
    out->argb.resize(std::size_t{out->width} * out->height);
    const stbi_uc* p = rgba.get();
    for (std::uint32_t& pixel : out->argb) {
        pixel = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
        p += 4;
    }
    out->fileFormat = D3DFMT_X8R8G8B8;
    return true;
}
