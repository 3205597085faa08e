// The OpenGL backend's resources: textures, buffers, depth surfaces, vertex programs.

#include <string>
#include <utility>

#include "platform/gfx/d3dx/vs11_translate.h"
#include "platform/gfx/gl/gl_formats.h"
#include "platform/gfx/gl/gl_backend.h"

namespace {

// Direct3D's table fog is computed from each pixel's depth whatever the shader writes to oFog;
// with a W-friendly projection that depth is the clip w. The program's position goes through a
// temporary so its w can also become the fog coordinate.
std::string WithTableFogFromW(std::string text) {
    const std::string header = "!!ARBvp1.0\n";
    const std::size_t end = text.rfind("END");
    if (text.compare(0, header.size(), header) != 0 || end == std::string::npos) return text;
    auto replaceAll = [&text](const std::string& from, const std::string& to) {
        for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    };
    replaceAll("result.position", "marwickPos");
    replaceAll("result.fogcoord", "marwickFog");
    const std::size_t tail = text.rfind("END");
    text.insert(tail, "MOV result.position, marwickPos;\nMOV result.fogcoord.x, marwickPos.w;\n");
    text.insert(header.size(), "TEMP marwickPos, marwickFog;\n");
    return text;
}

}  // namespace

GLuint LoadArbProgram(const std::string& text, std::string* error) {
    const GlExtensionFunctions& ext = GlExt();
    GLuint p = 0;
    ext.GenProgramsARB(1, &p);
    ext.BindProgramARB(GL_VERTEX_PROGRAM_ARB, p);
    while (glGetError() != GL_NO_ERROR) {
    }
    ext.ProgramStringARB(GL_VERTEX_PROGRAM_ARB, GL_PROGRAM_FORMAT_ASCII_ARB,
                         static_cast<GLsizei>(text.size()), text.data());
    if (glGetError() != GL_NO_ERROR) {
        GLint pos = -1;
        glGetIntegerv(GL_PROGRAM_ERROR_POSITION_ARB, &pos);
        const char* msg = reinterpret_cast<const char*>(glGetString(GL_PROGRAM_ERROR_STRING_ARB));
        if (error) *error = "ARB program rejected at " + std::to_string(pos) + ": " + (msg ? msg : "");
        ext.BindProgramARB(GL_VERTEX_PROGRAM_ARB, 0);
        ext.DeleteProgramsARB(1, &p);
        return 0;
    }
    return p;
}

HRESULT GlBackend::CreateTexture(GfxTexture& t) {
    if (!Current()) return D3DERR_NOTAVAILABLE;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    cache_.BindTexture(0, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, static_cast<GLint>(t.levels() - 1));
    if (t.isRenderTarget()) {
        glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GlRenderTargetFormat(t.format())),
                     static_cast<GLsizei>(t.width()), static_cast<GLsizei>(t.height()), 0, GL_BGRA,
                     GL_UNSIGNED_BYTE, nullptr);
    } else {
        for (UINT l = 0; l < t.levels(); ++l) {
            if (!UploadGlTextureLevel(t, l, true, dxtUpload_)) {
                glDeleteTextures(1, &name);
                cache_.ForgetTexture(name);
                return D3DERR_INVALIDCALL;
            }
        }
    }
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) {
        glDeleteTextures(1, &name);
        cache_.ForgetTexture(name);
        return err == GL_OUT_OF_MEMORY ? D3DERR_OUTOFVIDEOMEMORY : D3DERR_INVALIDCALL;
    }
    t.backendHandle = name;
    return D3D_OK;
}

void GlBackend::UploadTextureLevel(GfxTexture& t, UINT level) {
    if (!Current() || !t.backendHandle) return;
    cache_.BindTexture(0, static_cast<GLuint>(t.backendHandle));
    UploadGlTextureLevel(t, level, false, dxtUpload_);
}

bool GlBackend::ReadsBackTexture(const GfxTexture& t) const {
    if (t.isRenderTarget()) return false;
    switch (t.format()) {
        // GL keeps every bit of these (the X formats' unused bits it does not).
        case D3DFMT_A8R8G8B8: case D3DFMT_R5G6B5: case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4:
        case D3DFMT_L8: case D3DFMT_A8: case D3DFMT_A8L8:
            return true;
        case D3DFMT_DXT1: case D3DFMT_DXT2: case D3DFMT_DXT3: case D3DFMT_DXT4: case D3DFMT_DXT5:
            return dxtUpload_ == GlDxtUpload::Compressed;  // decoded texels cannot give the blocks back
        default:
            return false;
    }
}

bool GlBackend::ReadTextureLevel(const GfxTexture& t, UINT level, std::uint8_t* out) {
    if (!Current() || !t.backendHandle || !ReadsBackTexture(t)) return false;
    cache_.BindTexture(0, static_cast<GLuint>(t.backendHandle));
    const GlFormat f = GlTextureFormat(t.format());
    while (glGetError() != GL_NO_ERROR) {
    }
    if (f.compressed) {
        glGetCompressedTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), out);
    } else {
        glGetTexImage(GL_TEXTURE_2D, static_cast<GLint>(level), f.format, f.type, out);  // pack alignment 1
    }
    return glGetError() == GL_NO_ERROR;
}

void GlBackend::DestroyTexture(GfxTexture& t) {
    if (!t.backendHandle || !Current()) return;
    auto name = static_cast<GLuint>(t.backendHandle);
    ForgetFramebuffers(name, 0);
    cache_.ForgetTexture(name);
    glDeleteTextures(1, &name);
    t.backendHandle = 0;
}

HRESULT GlBackend::CreateBuffer(GfxBuffer& b) {
    if (!Current()) return D3DERR_NOTAVAILABLE;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenBuffers(1, &name);
    cache_.BindArrayBuffer(name);
    glBufferData(GL_ARRAY_BUFFER, b.length(), b.data(), GL_STATIC_DRAW);
    if (glGetError() != GL_NO_ERROR) {
        cache_.ForgetBuffer(name);
        glDeleteBuffers(1, &name);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    b.backendHandle = name;
    return D3D_OK;
}

void GlBackend::UploadBuffer(GfxBuffer& b, UINT begin, UINT end) {
    if (!Current() || !b.backendHandle || end <= begin) return;
    cache_.BindArrayBuffer(static_cast<GLuint>(b.backendHandle));
    glBufferSubData(GL_ARRAY_BUFFER, begin, end - begin, b.data() + begin);
}

void GlBackend::DestroyBuffer(GfxBuffer& b) {
    if (!b.backendHandle || !Current()) return;
    auto name = static_cast<GLuint>(b.backendHandle);
    cache_.ForgetBuffer(name);
    if (arrays_.vbo == name) arraysValid_ = false;
    glDeleteBuffers(1, &name);
    b.backendHandle = 0;
}

HRESULT GlBackend::CreateDepthSurface(GfxSurface& s) {
    if (!Current()) return D3DERR_NOTAVAILABLE;
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint rb = 0;
    glGenRenderbuffers(1, &rb);
    glBindRenderbuffer(GL_RENDERBUFFER, rb);
    glRenderbufferStorage(GL_RENDERBUFFER, GlDepthFormat(s.desc().Format),
                          static_cast<GLsizei>(s.desc().Width), static_cast<GLsizei>(s.desc().Height));
    if (glGetError() != GL_NO_ERROR) {
        glDeleteRenderbuffers(1, &rb);
        return D3DERR_OUTOFVIDEOMEMORY;
    }
    s.backendHandle = rb;
    return D3D_OK;
}

void GlBackend::DestroyDepthSurface(GfxSurface& s) {
    if (!s.backendHandle || !Current()) return;
    auto rb = static_cast<GLuint>(s.backendHandle);
    ForgetFramebuffers(0, rb);
    glDeleteRenderbuffers(1, &rb);
    s.backendHandle = 0;
}

HRESULT GlBackend::CreateShader(GfxShader& shader, std::string* error) {
    if (!Current()) return D3DERR_NOTAVAILABLE;
    if (shader.function.empty()) return D3D_OK;  // fixed-function transform of the declaration
    std::string text = TranslateVs11ToArbVp(shader.function.data(), shader.function.size(), error);
    if (text.empty()) return D3DERR_INVALIDCALL;
    text = WithTableFogFromW(std::move(text));
    GLuint p = LoadArbProgram(text, error);
    cache_.BindProgramArb(0xFFFFFFFFu);  // LoadArbProgram bound something else
    if (!p) return D3DERR_INVALIDCALL;
    shader.backendHandle = p;
    // Values the program defines are also written where relative reads look for them.
    for (const auto& d : Vs11DefinedConstants(shader.function.data(), shader.function.size()))
        shader.defined.push_back(GfxShader::Defined{d.reg, {d.value[0], d.value[1], d.value[2], d.value[3]}});
    return D3D_OK;
}

void GlBackend::DestroyShader(GfxShader& shader) {
    if (!shader.backendHandle || !Current()) return;
    auto p = static_cast<GLuint>(shader.backendHandle);
    GlExt().DeleteProgramsARB(1, &p);
    cache_.BindProgramArb(0xFFFFFFFFu);
    shader.backendHandle = 0;
}
