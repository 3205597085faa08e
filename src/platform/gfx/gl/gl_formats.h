// How each Direct3D format is stored and uploaded in GL. A Direct3D texel row in memory
// (little-endian, e.g. A8R8G8B8 = bytes B, G, R, A) is uploaded unchanged with the matching
// external format and type; formats without alpha get an internal format without alpha, so
// sampling returns alpha 1 as Direct3D does.
#pragma once

#include "platform/gfx/d3d8types.h"
#include "platform/gfx/gl/gl_api.h"

struct GlFormat {
    GLenum internalFormat = 0;  // 0: not supported
    GLenum format = 0;          // external format (0 for compressed)
    GLenum type = 0;
    bool compressed = false;
    GLint unpackAlignment = 4;
};

GlFormat GlTextureFormat(D3DFORMAT format);
// Colour buffer storage for a back buffer or render-target texture.
GLenum GlRenderTargetFormat(D3DFORMAT format);
GLenum GlDepthFormat(D3DFORMAT format);
