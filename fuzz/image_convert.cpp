// Decodes arbitrary bytes as an image file, then runs what texture creation does with it:
// resizing to a size taken from the input, the mip chain, and writing every level in a
// texel format taken from the input into a buffer of exactly the level's size.
// Input: 4 bytes (width, height, format choice, filter choice), then the file.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/gfx/d3dx/image_decoders.h"
#include "platform/gfx/d3dx/image_resample.h"
#include "platform/gfx/d3dx/pixel_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    static constexpr D3DFORMAT kFormats[] = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5,
                                             D3DFMT_X1R5G5B5, D3DFMT_A1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4,
                                             D3DFMT_A8,       D3DFMT_L8,       D3DFMT_A8L8,     D3DFMT_DXT1,
                                             D3DFMT_DXT2,     D3DFMT_DXT3,     D3DFMT_DXT4,     D3DFMT_DXT5};
    const std::uint32_t width = 1u + data[0] % 64u;
    const std::uint32_t height = 1u + data[1] % 64u;
    const D3DFORMAT format = kFormats[data[2] % 16u];
    const DWORD filter = (1u + data[3] % 5u) | ((data[3] & 0x80u) ? D3DX_FILTER_DITHER : 0u) |
                         ((data[3] & 0x40u) ? D3DX_FILTER_MIRROR : 0u);
    Image image;
    std::string error;
    if (!DecodeImageFile(data + 4, size - 4, &image, &error)) return 0;
    if (std::size_t{image.width} * image.height > 512u * 512u) return 0;  // keep runs fast
    Image level = ResizeImage(image, width, height, filter);
    while (true) {
        const std::size_t pitch = PixelFormatRowBytes(format, level.width);
        const std::size_t bytes = pitch * PixelFormatRowCount(format, level.height);
        std::unique_ptr<std::uint8_t[]> rows(new std::uint8_t[bytes]);
        if (!WriteImageLevel(level, format, (filter & D3DX_FILTER_DITHER) != 0, rows.get(), static_cast<int>(pitch))) {
            __builtin_trap();
        }
        if (level.width == 1 && level.height == 1) break;
        level = NextMipLevel(level, filter);
    }
    return 0;
}
