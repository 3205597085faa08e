// Encoders from a Raster to the file formats the product reads. Every encoder is
// deterministic: the same picture gives the same bytes on every build.
#pragma once

#include <cstdint>
#include <vector>

#include "raster.h"

namespace mediagen {

using Bytes = std::vector<std::uint8_t>;

// Little-endian fields of the Windows formats (BMP, ICO), appended to b.
void Put16(Bytes& b, std::uint32_t v);
void Put32(Bytes& b, std::uint32_t v);

// Baseline JPEG, 3 channels, quality 1..100 (alpha ignored).
Bytes EncodeJpeg(const Raster& image, int quality);
// Uncompressed true-colour TGA, bottom-up rows (image descriptor 0x08 for 32 bits):
// 32 bits keeps the alpha channel, 24 bits drops it.
Bytes EncodeTga(const Raster& image, int bitsPerPixel);
// Windows BMP, BITMAPINFOHEADER, 24 bits, bottom-up rows padded to 4 bytes.
Bytes EncodeBmp24(const Raster& image);
// PNG, 8-bit RGBA (or RGB when withAlpha is false), no time stamp or text chunks.
Bytes EncodePng(const Raster& image, bool withAlpha);

}  // namespace mediagen
