// S3TC / DXT block compression: 4x4 texel blocks, 8 bytes (DXT1) or 16 bytes (DXT2-5).
//
// Block layouts (little-endian, texels row-major, texel 0 in the lowest bits):
//   colour block (8 bytes): two R5G6B5 end points c0, c1, then 2-bit indices. c0 > c1 gives
//     four colours (c0, c1, 2/3 c0 + 1/3 c1, 1/3 c0 + 2/3 c1); c0 <= c1 gives three and, for
//     DXT1, index 3 = transparent black. DXT2-5 always read four colours.
//   DXT2/DXT3 alpha (8 bytes before the colour block): 4 bits per texel.
//   DXT4/DXT5 alpha: two 8-bit end points a0, a1, then 3-bit indices; a0 > a1 interpolates
//     six more values, otherwise four, plus 0 and 255.
//   DXT2 and DXT4 hold colour premultiplied by alpha; DXT3 and DXT5 hold it straight.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d8types.h"

// Bytes per 4x4 block: 8 for DXT1, 16 for DXT2-5, 0 for any other format.
unsigned DxtBytesPerBlock(D3DFORMAT format);

// Compresses 16 texels (0xAARRGGBB, row-major) into one block of `format`. In DXT1, texels
// with alpha below 128 become transparent; the others are stored opaque.
void EncodeDxtBlock(const std::uint32_t texels[16], D3DFORMAT format, std::uint8_t* block);

// Expands one block to 16 texels (0xAARRGGBB). DXT2/DXT4 colour stays premultiplied.
void DecodeDxtBlock(const std::uint8_t* block, D3DFORMAT format, std::uint32_t texels[16]);

// Expands a whole level of `width` x `height` texels stored as rows of blocks (`pitch` bytes
// from one block row to the next) into rows of 0xAARRGGBB texels, `width` to a row. Blocks
// that reach past the level's edge give only the texels inside it.
void DecodeDxtImage(const std::uint8_t* blocks, unsigned pitch, D3DFORMAT format, unsigned width,
                    unsigned height, std::uint32_t* texels);
