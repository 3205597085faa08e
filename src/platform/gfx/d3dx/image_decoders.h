// Decoders of the image files textures are made from: JPEG (stb_image), TGA and BMP.
//
// Each takes a complete file held in memory (the caller keeps ownership), reads only inside
// [data, data + size), and either fills *out and returns true, or returns false with a short
// reason in *error (error may be null) and leaves *out empty. Damaged, truncated or
// unsupported files are refused; nothing is guessed.
//
// Supported:
//   JPEG  baseline and progressive, greyscale and YCbCr (CMYK is refused)
//   TGA   uncompressed and RLE; true colour 15/16/24/32 bits, greyscale 8 bits, colour-mapped
//         8-bit indices into 15/16/24/32-bit maps; bottom-up or top-down, either x order
//   BMP   24 and 32 bits (BI_RGB, or BI_BITFIELDS masks for 32 bits), bottom-up or top-down;
//         BITMAPINFOHEADER and its V4/V5 extensions, and the OS/2 core header
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/d3dx/image.h"

bool DecodeJpeg(const std::uint8_t* data, std::size_t size, Image* out, std::string* error);
bool DecodeTga(const std::uint8_t* data, std::size_t size, Image* out, std::string* error);
bool DecodeBmp(const std::uint8_t* data, std::size_t size, Image* out, std::string* error);

// Picks the decoder from the file's first bytes: FF D8 is JPEG, "BM" is BMP, anything else is
// tried as TGA (which has no signature).
bool DecodeImageFile(const std::uint8_t* data, std::size_t size, Image* out, std::string* error);
