#include "platform/gfx/gl/gl_texture_upload.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/gfx/d3dx/dxt_codec.h"
#include "platform/gfx/gfx_resources.h"
#include "platform/gfx/gl/gl_api.h"
#include "platform/gfx/gl/gl_formats.h"

GlDxtUpload ChooseDxtUpload(const std::string& renderer) {
    if (const char* forced = std::getenv("MARWICK_GFX_DXT")) {
        if (std::strcmp(forced, "compressed") == 0) return GlDxtUpload::Compressed;
        if (std::strcmp(forced, "decoded") == 0) return GlDxtUpload::Decoded;
    }
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer"}) {
        if (renderer.find(software) != std::string::npos) return GlDxtUpload::Decoded;
    }
    return GlDxtUpload::Compressed;
}

bool UploadGlTextureLevel(const GfxTexture& t, UINT level, bool define, GlDxtUpload dxt) {
    const GlFormat f = GlTextureFormat(t.format());
    if (!f.internalFormat) return false;
    const auto w = static_cast<GLsizei>(t.LevelWidth(level));
    const auto h = static_cast<GLsizei>(t.LevelHeight(level));
    const auto l = static_cast<GLint>(level);
    if (f.compressed && dxt == GlDxtUpload::Decoded) {
        // 0xAARRGGBB in memory is B, G, R, A: BGRA bytes.
        std::vector<std::uint32_t> texels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        DecodeDxtImage(t.LevelData(level), t.LevelPitch(level), t.format(), t.LevelWidth(level),
                       t.LevelHeight(level), texels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        if (define) {
            glTexImage2D(GL_TEXTURE_2D, l, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        } else {
            glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, texels.data());
        }
        return true;
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, f.unpackAlignment);
    if (f.compressed) {
        const auto bytes = static_cast<GLsizei>(t.LevelPitch(level) * t.LevelRows(level));
        if (define) {
            glCompressedTexImage2D(GL_TEXTURE_2D, l, f.internalFormat, w, h, 0, bytes, t.LevelData(level));
        } else {
            glCompressedTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, w, h, f.internalFormat, bytes, t.LevelData(level));
        }
    } else if (define) {
        glTexImage2D(GL_TEXTURE_2D, l, static_cast<GLint>(f.internalFormat), w, h, 0, f.format, f.type,
                     t.LevelData(level));
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, l, 0, 0, w, h, f.format, f.type, t.LevelData(level));
    }
    return true;
}
