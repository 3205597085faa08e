// Texture levels from the system copy into GL.
//
// DXT levels go up as they are stored, or decoded: a software renderer (llvmpipe, softpipe)
// keeps compressed textures compressed and decodes the block of every texel it fetches, eight
// times per trilinear sample, on every frame. There the level is decoded once, on upload, into
// 8-bit BGRA texels with the same S3TC rules the driver applies (same end-point expansion,
// same thirds and halves, DXT1's transparent black, DXT2/DXT4 left premultiplied), so the
// pictures are the same. The system copy stays compressed, so locking and reading a level
// still give the DXT blocks.
#pragma once

#include <string>

#include "platform/gfx/d3d8types.h"

class GfxTexture;

enum class GlDxtUpload { Compressed, Decoded };

// Decoded where the GL renderer named `renderer` samples in software, unless
// MARWICK_GFX_DXT says "compressed" or "decoded".
GlDxtUpload ChooseDxtUpload(const std::string& renderer);

// Defines (define = true, all levels in turn) or replaces one level of the texture bound to
// GL_TEXTURE_2D on the active unit from the texture's system copy. False when the format has
// no GL form.
bool UploadGlTextureLevel(const GfxTexture& texture, UINT level, bool define, GlDxtUpload dxt);
