// JPEG through stb_image (Debian's libstb-dev, compiled from its header): one decoder on
// every platform, so a picture decodes to the same pixels on Linux and on Windows. Its SSE2
// paths (64-bit builds) give the same bits as its plain C paths (the 32-bit Windows build);
// the tests hold the two against each other.
//
// What stb_image does not refuse by itself is refused first (jpeg_structure.h); its memory
// comes zeroed, so no table of it is ever read unset.
#include <climits>
#include <cstdlib>
#include <memory>

#include "platform/gfx/d3dx/image_decoders.h"
#include "platform/gfx/d3dx/jpeg_structure.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 8192  // kMaxImageDimension
#define STBI_FAILURE_USERMSG
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(p, size) std::realloc(p, size)
#define STBI_FREE(p) std::free(p)
#include <stb_image.h>

static_assert(STBI_MAX_DIMENSIONS == kMaxImageDimension);

namespace {
// Some of stb_image's checks fail without setting a reason (a DQT or DHT segment whose length
// does not match its tables returns 0), and until a failure has set one it is null.
const char* FailureReason() {
    const char* why = stbi_failure_reason();
    return why != nullptr ? why : "Corrupt JPEG";
}
}  // namespace

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image* out, std::string* error) {
    *out = Image{};
    if (const char* fault = JpegStructureFault(data, size)) {
        if (error) *error = std::string("JPEG: ") + fault;
        return false;
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        if (error) *error = "JPEG: file too large";
        return false;
    }
    int width = 0;
    int height = 0;
    int components = 0;
    if (!stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &components)) {
        if (error) *error = std::string("JPEG: ") + FailureReason();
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
        if (error) *error = std::string("JPEG: ") + FailureReason();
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
