// A decoded picture in memory: what the image decoders produce and the texture loader,
// resampler and pixel-format converters consume.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/d3d8types.h"

// Largest width or height a decoder accepts. Far beyond any texture the device takes; it keeps
// a damaged header from asking for gigabytes.
constexpr std::uint32_t kMaxImageDimension = 8192;

struct Image {
    std::uint32_t width = 0;   // pixels
    std::uint32_t height = 0;  // pixels
    // width * height pixels, rows from the top of the picture down, each 0xAARRGGBB.
    // Pictures without alpha hold 0xFF in the alpha byte.
    std::vector<std::uint32_t> argb;
    // The texture format that keeps what the file holds: D3DFMT_A8R8G8B8 for files with an
    // 8-bit alpha channel, D3DFMT_A1R5G5B5 / D3DFMT_X1R5G5B5 for 16-bit files, D3DFMT_X8R8G8B8
    // for the rest. Used when a caller asks for "the file's own format" (D3DFMT_UNKNOWN).
    D3DFORMAT fileFormat = D3DFMT_UNKNOWN;

    std::uint32_t At(std::uint32_t x, std::uint32_t y) const { return argb[std::size_t{y} * width + x]; }
};
