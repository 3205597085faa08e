// D3DX-shaped texture creation: from an image file held in memory, or empty.
//
//   IDirect3DTexture8* texture = nullptr;
//   HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(
//       device, bytes, size, 0, 0, 0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED,
//       D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &texture);
//   // bytes may be freed now; the texture holds its own copy of the texels.
//
// What the arguments mean:
//   width, height   0 or D3DX_DEFAULT = the image's size. Larger than the device's
//                   MaxTextureWidth/Height: both sides are halved until it fits.
//   mipLevels       0 or D3DX_DEFAULT = the full chain down to 1x1; more than that is capped.
//   format          D3DFMT_UNKNOWN or D3DX_DEFAULT = the file's own (Image::fileFormat). A
//                   format the device does not take as a texture is replaced by the nearest it
//                   does (keeping alpha when the requested one had it).
//   filter          how the image is brought to the requested size (d3dx_filter.h);
//                   D3DX_DEFAULT = triangle with dither. The same size is copied exactly.
//   mipFilter       how each level is made from the one above; D3DX_DEFAULT = box.
//   colorKey        0 = none; otherwise texels equal to this 0xAARRGGBB become transparent black.
//   srcInfo         when given, receives the file's size and format (after a successful decode).
//   palette         unused (no palettized textures are made).
// The levels are filled by LockRect / UnlockRect, so the pool must allow locking
// (D3DPOOL_MANAGED or D3DPOOL_SYSTEMMEM).
//
// Results:
//   D3D_OK                     *texture holds a new texture (one reference for the caller)
//   D3DERR_INVALIDCALL         a null device, data or output pointer, or size 0
//   D3DXERR_INVALIDDATA        the bytes are not an image this layer decodes
//   D3DERR_OUTOFVIDEOMEMORY    passed through from CreateTexture: no room for the texture
//   E_OUTOFMEMORY              no system memory for decoding or resampling
//   anything else CreateTexture or LockRect answered, passed through unchanged
#pragma once

#include "platform/gfx/d3d8.h"
#include "platform/gfx/d3dx/d3dx_filter.h"
#include "platform/gfx/d3dx/d3dx_shader.h"  // D3DXERR_INVALIDDATA

enum D3DXIMAGE_FILEFORMAT : DWORD {
    D3DXIFF_BMP = 0,
    D3DXIFF_JPG = 1,
    D3DXIFF_TGA = 2,
    D3DXIFF_PNG = 3,
    D3DXIFF_DDS = 4,
    D3DXIFF_PPM = 5,
    D3DXIFF_DIB = 6,
};

struct D3DXIMAGE_INFO {
    UINT Width;
    UINT Height;
    UINT Depth;      // 1
    UINT MipLevels;  // 1 (the files hold one picture)
    D3DFORMAT Format;
    D3DRESOURCETYPE ResourceType;
    D3DXIMAGE_FILEFORMAT ImageFileFormat;
};

// Adjusts a texture request to what the device can make (the rules above; a zero or default
// size becomes 256, a default format A8R8G8B8). Any pointer may be null. D3DERR_NOTAVAILABLE
// when no usable format exists.
HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, UINT* width, UINT* height, UINT* mipLevels,
                                     DWORD usage, D3DFORMAT* format, D3DPOOL pool);

// An empty texture after D3DXCheckTextureRequirements (the render-target texture is made so).
HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture);

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* palette,
                                            IDirect3DTexture8** texture);

// The same with every choice at its default, in the managed pool.
HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* device, const void* data, UINT size,
                                          IDirect3DTexture8** texture);
