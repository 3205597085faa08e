// Writing a picture into the texel layout of a texture format, as a locked level holds it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/gfx/d3d8types.h"
#include "platform/gfx/d3dx/image.h"

// Formats WriteImageLevel produces: A8R8G8B8, X8R8G8B8, R8G8B8, R5G6B5, X1R5G5B5, A1R5G5B5,
// A4R4G4B4, X4R4G4B4, A8, L8, A8L8 and DXT1-DXT5.
bool CanWritePixelFormat(D3DFORMAT format);
// Whether the format stores alpha.
bool PixelFormatHasAlpha(D3DFORMAT format);

// Bytes in one row of texels (a row of 4x4 blocks for DXT) and the number of such rows.
std::size_t PixelFormatRowBytes(D3DFORMAT format, std::uint32_t width);
std::uint32_t PixelFormatRowCount(D3DFORMAT format, std::uint32_t height);

// Writes `image` into `rows` (row r starts at rows + r * pitch). Channels are rounded to the
// nearest level the format holds; with `dither`, formats of fewer than 8 bits per channel get
// a 4x4 ordered dither instead. Luminance is 0.2126 R + 0.7152 G + 0.0722 B. Formats without
// alpha store opaque texels; A1 keeps texels with alpha >= 128. Returns false (writing
// nothing) for a format CanWritePixelFormat refuses.
bool WriteImageLevel(const Image& image, D3DFORMAT format, bool dither, void* rows, int pitch);
