// Value types of the Direct3D-8-shaped drawing layer: matrices, vectors, colours, formats,
// pools, result codes, and the state enumerations the scene code sets.
//
// These are our own declarations. Their numeric values are the documented Direct3D 8 values
// because they are behaviour: stored files and the scene's code carry them (format codes,
// render-state numbers, error codes), so they must mean what they meant there.
//
// Conventions that hold everywhere in platform/gfx:
//  - Matrices are row-vector: a point p transforms as p * M, translation is in the fourth
//    row (_41, _42, _43). A product A * B applies A first.
//  - Colours are 32-bit ARGB (alpha in the top byte), as in D3DCOLOR_ARGB.
//  - Depth runs from 0 (near) to 1 (far) after projection.
#pragma once

#if defined(_WIN32)
#include "platform/win32/gfx/d3d8_system.h"  // Windows' own Direct3D 8
#else

#include <cstdint>

#include "platform/os/types.h"

using ULONG = std::uint32_t;  // reference counts

// ---------------------------------------------------------------------------------------
// Maths values
// ---------------------------------------------------------------------------------------

struct D3DVECTOR {
    float x, y, z;
};

struct D3DCOLORVALUE {
    float r, g, b, a;  // 0..1 nominal; lighting may exceed the range and is clamped late
};

// 4x4 single-precision matrix, row-major, row vectors. m[row][column] == _<row+1><col+1>.
struct D3DMATRIX {
    // The anonymous struct inside an anonymous union is a GNU extension both compilers take.
    __extension__ union {
        struct {
            float _11, _12, _13, _14;
            float _21, _22, _23, _24;
            float _31, _32, _33, _34;
            float _41, _42, _43, _44;
        };
        float m[4][4];
    };
};
static_assert(sizeof(D3DMATRIX) == 64, "D3DMATRIX is 16 packed floats");
static_assert(sizeof(D3DVECTOR) == 12 && sizeof(D3DCOLORVALUE) == 16);

// 32-bit colour, 0xAARRGGBB.
using D3DCOLOR = DWORD;

constexpr D3DCOLOR D3DCOLOR_ARGB(unsigned a, unsigned r, unsigned g, unsigned b) {
    return ((a & 0xFFu) << 24) | ((r & 0xFFu) << 16) | ((g & 0xFFu) << 8) | (b & 0xFFu);
}
constexpr D3DCOLOR D3DCOLOR_XRGB(unsigned r, unsigned g, unsigned b) {
    return D3DCOLOR_ARGB(0xFF, r, g, b);
}
// Each channel 0..1, rounded to the nearest of 0..255 (values outside are clamped).
constexpr D3DCOLOR D3DCOLOR_COLORVALUE(float r, float g, float b, float a) {
    auto c = [](float v) -> unsigned {
        if (!(v > 0.0f)) return 0u;
        if (v >= 1.0f) return 255u;
        return static_cast<unsigned>(v * 255.0f + 0.5f);
    };
    return D3DCOLOR_ARGB(c(a), c(r), c(g), c(b));
}

struct RECT {
    LONG left, top, right, bottom;  // right and bottom exclusive
};

// ---------------------------------------------------------------------------------------
// Result codes
// ---------------------------------------------------------------------------------------

constexpr HRESULT D3D_OK = S_OK;

constexpr HRESULT MakeD3dError(unsigned code) {
    return static_cast<HRESULT>(0x88760000u | code);
}
constexpr HRESULT D3DERR_WRONGTEXTUREFORMAT = MakeD3dError(2072);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLOROPERATION = MakeD3dError(2073);
constexpr HRESULT D3DERR_UNSUPPORTEDCOLORARG = MakeD3dError(2074);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAOPERATION = MakeD3dError(2075);
constexpr HRESULT D3DERR_UNSUPPORTEDALPHAARG = MakeD3dError(2076);
constexpr HRESULT D3DERR_TOOMANYOPERATIONS = MakeD3dError(2077);
constexpr HRESULT D3DERR_CONFLICTINGTEXTUREFILTER = MakeD3dError(2078);
constexpr HRESULT D3DERR_UNSUPPORTEDFACTORVALUE = MakeD3dError(2079);
constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = MakeD3dError(2081);
constexpr HRESULT D3DERR_UNSUPPORTEDTEXTUREFILTER = MakeD3dError(2082);
constexpr HRESULT D3DERR_DRIVERINTERNALERROR = MakeD3dError(2087);
constexpr HRESULT D3DERR_NOTFOUND = MakeD3dError(2150);
constexpr HRESULT D3DERR_MOREDATA = MakeD3dError(2151);
constexpr HRESULT D3DERR_DEVICELOST = MakeD3dError(2152);       // 0x88760868
constexpr HRESULT D3DERR_DEVICENOTRESET = MakeD3dError(2153);   // 0x88760869
constexpr HRESULT D3DERR_NOTAVAILABLE = MakeD3dError(2154);     // 0x8876086A
constexpr HRESULT D3DERR_INVALIDDEVICE = MakeD3dError(2155);
constexpr HRESULT D3DERR_INVALIDCALL = MakeD3dError(2156);      // 0x8876086C
constexpr HRESULT D3DERR_DRIVERINVALIDCALL = MakeD3dError(2157);
constexpr HRESULT D3DERR_OUTOFVIDEOMEMORY = MakeD3dError(380);  // 0x8876017C
static_assert(D3DERR_DEVICELOST == static_cast<HRESULT>(0x88760868u));

// ---------------------------------------------------------------------------------------
// Formats, pools, usages, resource types
// ---------------------------------------------------------------------------------------

constexpr DWORD MakeFourCc(char a, char b, char c, char d) {
    return static_cast<DWORD>(static_cast<unsigned char>(a)) |
           (static_cast<DWORD>(static_cast<unsigned char>(b)) << 8) |
           (static_cast<DWORD>(static_cast<unsigned char>(c)) << 16) |
           (static_cast<DWORD>(static_cast<unsigned char>(d)) << 24);
}

enum D3DFORMAT : DWORD {
    D3DFMT_UNKNOWN = 0,
    D3DFMT_R8G8B8 = 20,
    D3DFMT_A8R8G8B8 = 21,
    D3DFMT_X8R8G8B8 = 22,
    D3DFMT_R5G6B5 = 23,
    D3DFMT_X1R5G5B5 = 24,
    D3DFMT_A1R5G5B5 = 25,
    D3DFMT_A4R4G4B4 = 26,
    D3DFMT_A8 = 28,
    D3DFMT_X4R4G4B4 = 30,
    D3DFMT_L8 = 50,
    D3DFMT_A8L8 = 51,
    D3DFMT_DXT1 = MakeFourCc('D', 'X', 'T', '1'),
    D3DFMT_DXT2 = MakeFourCc('D', 'X', 'T', '2'),
    D3DFMT_DXT3 = MakeFourCc('D', 'X', 'T', '3'),
    D3DFMT_DXT4 = MakeFourCc('D', 'X', 'T', '4'),
    D3DFMT_DXT5 = MakeFourCc('D', 'X', 'T', '5'),
    D3DFMT_D16_LOCKABLE = 70,
    D3DFMT_D32 = 71,
    D3DFMT_D15S1 = 73,
    D3DFMT_D24S8 = 75,
    D3DFMT_D24X8 = 77,
    D3DFMT_D24X4S4 = 79,
    D3DFMT_D16 = 80,
    D3DFMT_VERTEXDATA = 100,
    D3DFMT_INDEX16 = 101,
    D3DFMT_INDEX32 = 102,
};

enum D3DPOOL : DWORD {
    D3DPOOL_DEFAULT = 0,
    D3DPOOL_MANAGED = 1,
    D3DPOOL_SYSTEMMEM = 2,
};

enum D3DRESOURCETYPE : DWORD {
    D3DRTYPE_SURFACE = 1,
    D3DRTYPE_VOLUME = 2,
    D3DRTYPE_TEXTURE = 3,
    D3DRTYPE_VOLUMETEXTURE = 4,
    D3DRTYPE_CUBETEXTURE = 5,
    D3DRTYPE_VERTEXBUFFER = 6,
    D3DRTYPE_INDEXBUFFER = 7,
};

// Usage bits for resource creation.
constexpr DWORD D3DUSAGE_RENDERTARGET = 0x1;
constexpr DWORD D3DUSAGE_DEPTHSTENCIL = 0x2;
constexpr DWORD D3DUSAGE_WRITEONLY = 0x8;
constexpr DWORD D3DUSAGE_SOFTWAREPROCESSING = 0x10;
constexpr DWORD D3DUSAGE_DYNAMIC = 0x200;

// Lock flags.
constexpr DWORD D3DLOCK_READONLY = 0x10;
constexpr DWORD D3DLOCK_NOSYSLOCK = 0x800;
constexpr DWORD D3DLOCK_NOOVERWRITE = 0x1000;
constexpr DWORD D3DLOCK_DISCARD = 0x2000;

enum D3DMULTISAMPLE_TYPE : DWORD {
    D3DMULTISAMPLE_NONE = 0,
    D3DMULTISAMPLE_2_SAMPLES = 2,
    D3DMULTISAMPLE_3_SAMPLES = 3,
    D3DMULTISAMPLE_4_SAMPLES = 4,
    D3DMULTISAMPLE_5_SAMPLES = 5,
    D3DMULTISAMPLE_6_SAMPLES = 6,
    D3DMULTISAMPLE_7_SAMPLES = 7,
    D3DMULTISAMPLE_8_SAMPLES = 8,
    D3DMULTISAMPLE_9_SAMPLES = 9,
    D3DMULTISAMPLE_10_SAMPLES = 10,
    D3DMULTISAMPLE_11_SAMPLES = 11,
    D3DMULTISAMPLE_12_SAMPLES = 12,
    D3DMULTISAMPLE_13_SAMPLES = 13,
    D3DMULTISAMPLE_14_SAMPLES = 14,
    D3DMULTISAMPLE_15_SAMPLES = 15,
    D3DMULTISAMPLE_16_SAMPLES = 16,
};

// ---------------------------------------------------------------------------------------
// Lights and materials
// ---------------------------------------------------------------------------------------

enum D3DLIGHTTYPE : DWORD {
    D3DLIGHT_POINT = 1,
    D3DLIGHT_SPOT = 2,
    D3DLIGHT_DIRECTIONAL = 3,
};

struct D3DLIGHT8 {
    D3DLIGHTTYPE Type;
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Ambient;
    D3DVECTOR Position;   // world space (point and spot)
    D3DVECTOR Direction;  // world space, the way the light travels (directional and spot)
    float Range;
    float Falloff;
    float Attenuation0;
    float Attenuation1;
    float Attenuation2;
    float Theta;
    float Phi;
};

struct D3DMATERIAL8 {
    D3DCOLORVALUE Diffuse;
    D3DCOLORVALUE Ambient;
    D3DCOLORVALUE Specular;
    D3DCOLORVALUE Emissive;
    float Power;  // specular exponent
};

struct D3DVIEWPORT8 {
    DWORD X, Y;           // top-left pixel of the render target
    DWORD Width, Height;  // pixels
    float MinZ, MaxZ;     // depth range, normally 0 and 1
};

#include "platform/gfx/d3d8_helpers.h"

#endif  // !_WIN32
