// The D3DX filter flags and the "default" value, as the texture helpers take them.
#pragma once

#include "platform/os/types.h"

// Passed for a size, mip count, format, filter or mip filter: "choose for me".
constexpr DWORD D3DX_DEFAULT = 0xFFFFFFFFu;

// Filters (low byte) and flags, with D3DX's documented values.
constexpr DWORD D3DX_FILTER_NONE = 1;      // no scaling: the image is cropped or padded with transparent black
constexpr DWORD D3DX_FILTER_POINT = 2;     // nearest source texel
constexpr DWORD D3DX_FILTER_LINEAR = 3;    // bilinear over the four nearest texels
constexpr DWORD D3DX_FILTER_TRIANGLE = 4;  // every source texel weighted by its overlap (tent)
constexpr DWORD D3DX_FILTER_BOX = 5;       // 2x2 average when halving; area average otherwise
constexpr DWORD D3DX_FILTER_MIRROR_U = 0x00010000;
constexpr DWORD D3DX_FILTER_MIRROR_V = 0x00020000;
constexpr DWORD D3DX_FILTER_MIRROR_W = 0x00040000;
constexpr DWORD D3DX_FILTER_MIRROR = 0x00070000;
constexpr DWORD D3DX_FILTER_DITHER = 0x00080000;  // ordered dither when reducing to fewer bits

// What D3DX_DEFAULT means for each of the two filters of texture creation.
constexpr DWORD kD3dxDefaultFilter = D3DX_FILTER_TRIANGLE | D3DX_FILTER_DITHER;
constexpr DWORD kD3dxDefaultMipFilter = D3DX_FILTER_BOX;
