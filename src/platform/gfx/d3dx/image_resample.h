// Resizing pictures for textures: to a requested size, and halving for mip levels.
#pragma once

#include <cstdint>

#include "platform/gfx/d3dx/d3dx_filter.h"
#include "platform/gfx/d3dx/image.h"

// A copy of `source` at width x height using the filter in the low byte of `filter`
// (D3DX_FILTER_*; D3DX_DEFAULT = triangle). The same size returns an exact copy whatever the
// filter. Edges are clamped, or mirrored along an axis whose MIRROR flag is set.
// The result keeps source.fileFormat.
Image ResizeImage(const Image& source, std::uint32_t width, std::uint32_t height, DWORD filter);

// The next mip level: max(1, w / 2) x max(1, h / 2). BOX (and D3DX_DEFAULT) average each 2x2
// block (when a side is odd, the area average is used); other filters as ResizeImage.
Image NextMipLevel(const Image& level, DWORD mipFilter);

// Number of levels of a full mip chain down to 1x1.
std::uint32_t FullMipCount(std::uint32_t width, std::uint32_t height);
