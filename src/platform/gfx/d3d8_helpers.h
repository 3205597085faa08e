// What our Direct3D 8 declarations add to the interface: sizes and kinds of the surface
// formats, for code that converts pixels, and float render-state values as bits. Written
// against the names only, so it holds for our declarations and for Windows' own.
#pragma once

#include "platform/gfx/d3d8types.h"

// Bytes per pixel of an uncompressed colour or depth format; 0 for unknown or block formats.
constexpr UINT D3dFormatBytesPerPixel(D3DFORMAT f) {
    switch (f) {
        case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_D32: case D3DFMT_D24S8:
        case D3DFMT_D24X8: case D3DFMT_D24X4S4: case D3DFMT_INDEX32:
            return 4;
        case D3DFMT_R8G8B8:
            return 3;
        case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4:
        case D3DFMT_X4R4G4B4: case D3DFMT_A8L8: case D3DFMT_D16: case D3DFMT_D16_LOCKABLE:
        case D3DFMT_D15S1: case D3DFMT_INDEX16:
            return 2;
        case D3DFMT_A8: case D3DFMT_L8:
            return 1;
        default:
            return 0;
    }
}
constexpr bool D3dFormatIsDxt(D3DFORMAT f) {
    return f == D3DFMT_DXT1 || f == D3DFMT_DXT2 || f == D3DFMT_DXT3 || f == D3DFMT_DXT4 ||
           f == D3DFMT_DXT5;
}
constexpr bool D3dFormatIsDepth(D3DFORMAT f) {
    return f == D3DFMT_D16 || f == D3DFMT_D16_LOCKABLE || f == D3DFMT_D32 ||
           f == D3DFMT_D15S1 || f == D3DFMT_D24S8 || f == D3DFMT_D24X8 || f == D3DFMT_D24X4S4;
}

// Float render-state values travel as their bits.
inline DWORD FloatBits(float f) {
    DWORD d;
    __builtin_memcpy(&d, &f, sizeof d);
    return d;
}
inline float BitsFloat(DWORD d) {
    float f;
    __builtin_memcpy(&f, &d, sizeof f);
    return f;
}
