#include "platform/win32/gfx/jpeg_decoder_stb.h"

#include "platform/gfx/d3dx/jpeg_huffman_check.h"

#include <climits>
#include <memory>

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

bool DecodeJpegStb(const std::uint8_t* data, std::size_t size, Image* out, std::string* error) {
    *out = Image{};
    if (data == nullptr || size < 4 || data[0] != 0xFF || data[1] != 0xD8) {
        if (error) *error = "JPEG: no start-of-image marker";
        return false;
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        if (error) *error = "JPEG: file too large";
        return false;
    }
    // stb_image would write an oversized table past its arrays.
    if (!JpegHuffmanTablesFit(data, size, error)) return false;
    int width = 0;
    int height = 0;
    int channels = 0;
    int components = 0;
    if (stbi_info_from_memory(data, static_cast<int>(size), &width, &height, &components) &&
        components != 1 && components != 3) {
        if (error) *error = "JPEG: only greyscale and YCbCr pictures are taken";
        return false;
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> rgba(
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4),
        stbi_image_free);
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
