// The OpenGL backend's drawing: vertex arrays, draw calls, clears.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/gfx/gl/gl_backend.h"

namespace {

GLenum Primitive(D3DPRIMITIVETYPE t) {
    switch (t) {
        case D3DPT_POINTLIST: return GL_POINTS;
        case D3DPT_LINELIST: return GL_LINES;
        case D3DPT_LINESTRIP: return GL_LINE_STRIP;
        case D3DPT_TRIANGLESTRIP: return GL_TRIANGLE_STRIP;
        case D3DPT_TRIANGLEFAN: return GL_TRIANGLE_FAN;
        default: return GL_TRIANGLES;
    }
}

// Direct3D's fixed-function input registers for a declaration without a program.
constexpr DWORD kRegPosition = 0, kRegNormal = 3, kRegDiffuse = 5, kRegSpecular = 6, kRegTexCoord0 = 7;

const GfxShaderInput* FindInput(const GfxShader& shader, DWORD reg) {
    for (const auto& in : shader.inputs) {
        if (in.reg == reg) return &in;
    }
    return nullptr;
}

// The FVF that describes what such a declaration feeds (positions, normals, colours, sets).
DWORD DeclaredFvf(const GfxShader& shader) {
    DWORD fvf = D3DFVF_XYZ;
    if (FindInput(shader, kRegNormal)) fvf |= D3DFVF_NORMAL;
    if (FindInput(shader, kRegDiffuse)) fvf |= D3DFVF_DIFFUSE;
    if (FindInput(shader, kRegSpecular)) fvf |= D3DFVF_SPECULAR;
    DWORD sets = 0;
    while (sets < 8 && FindInput(shader, kRegTexCoord0 + sets)) ++sets;
    return fvf | (sets << D3DFVF_TEXCOUNT_SHIFT);
}

enum ClientArray : unsigned {
    kArrayVertex = 1, kArrayNormal = 2, kArrayColor = 4, kArraySecondary = 8,
    kArrayTex0 = 16, kArrayTex1 = 32,
};

}  // namespace

void GlBackend::DisableAttribArrays() {
    for (GLuint i = 0; enabledAttribs_; ++i) {
        if (enabledAttribs_ & (1u << i)) {
            glDisableVertexAttribArray(i);
            enabledAttribs_ &= ~(1u << i);
        }
    }
}

void GlBackend::SetupFvfArrays(const DeviceState& s, DWORD fvf, GLuint vbo, UINT stride,
                               std::uintptr_t base, const GfxShader* declared) {
    DisableAttribArrays();
    cache_.BindArrayBuffer(vbo);
    // Where an element lies: its FVF offset, or the declaration's register offset.
    auto at = [base, declared](UINT offset, DWORD reg) {
        if (declared) {
            const GfxShaderInput* in = FindInput(*declared, reg);
            offset = in ? in->offset : 0;
        }
        return reinterpret_cast<const void*>(base + offset);
    };
    auto client = [this](unsigned bit, GLenum array, bool on) {
        if (((enabledClient_ & bit) != 0) == on) return;
        if (on) glEnableClientState(array); else glDisableClientState(array);
        enabledClient_ = on ? (enabledClient_ | bit) : (enabledClient_ & ~bit);
        ++cache_.calls;
    };
    const auto st = static_cast<GLsizei>(stride);
    UINT offset = 0;
    client(kArrayVertex, GL_VERTEX_ARRAY, true);
    if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) {
        glVertexPointer(4, GL_FLOAT, st, at(0, kRegPosition));
        offset = 16;
    } else {
        glVertexPointer(3, GL_FLOAT, st, at(0, kRegPosition));
        offset = 12;
    }
    if (fvf & D3DFVF_NORMAL) {
        client(kArrayNormal, GL_NORMAL_ARRAY, true);
        glNormalPointer(GL_FLOAT, st, at(offset, kRegNormal));
        offset += 12;
    } else {
        client(kArrayNormal, GL_NORMAL_ARRAY, false);
        glNormal3f(0.0f, 0.0f, 0.0f);  // no normal: lighting gives ambient and emission only
    }
    if (fvf & D3DFVF_PSIZE) offset += 4;
    if (fvf & D3DFVF_DIFFUSE) {
        client(kArrayColor, GL_COLOR_ARRAY, true);
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, st, at(offset, kRegDiffuse));
        offset += 4;
    } else {
        client(kArrayColor, GL_COLOR_ARRAY, false);
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);  // Direct3D's default diffuse is opaque white
    }
    if (fvf & D3DFVF_SPECULAR) {
        client(kArraySecondary, GL_SECONDARY_COLOR_ARRAY, true);
        glSecondaryColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, st, at(offset, kRegSpecular));
        offset += 4;
    } else {
        client(kArraySecondary, GL_SECONDARY_COLOR_ARRAY, false);
    }
    const DWORD texCount = (fvf & D3DFVF_TEXCOUNT_MASK) >> D3DFVF_TEXCOUNT_SHIFT;
    for (int unit = 0; unit < 2; ++unit) {
        const DWORD tci = s.stageStates[unit][D3DTSS_TEXCOORDINDEX];
        const DWORD set = tci & 0xFFFF;
        const bool on = (tci & 0xFFFF0000u) == 0 && set < texCount;
        cache_.ClientActiveTexture(unit);
        client(unit == 0 ? kArrayTex0 : kArrayTex1, GL_TEXTURE_COORD_ARRAY, on);
        if (on) glTexCoordPointer(2, GL_FLOAT, st, at(offset + 8 * set, kRegTexCoord0 + set));
    }
    cache_.calls += 4;
}

void GlBackend::SetupShaderArrays(const GfxShader& shader, GLuint vbo, UINT stride,
                                  std::uintptr_t base) {
    for (unsigned bit : {kArrayVertex, kArrayNormal, kArrayColor, kArraySecondary}) {
        if (enabledClient_ & bit) {
            glDisableClientState(bit == kArrayVertex ? GL_VERTEX_ARRAY
                                 : bit == kArrayNormal ? GL_NORMAL_ARRAY
                                 : bit == kArrayColor  ? GL_COLOR_ARRAY
                                                       : GL_SECONDARY_COLOR_ARRAY);
            enabledClient_ &= ~bit;
        }
    }
    for (int unit = 0; unit < 2; ++unit) {
        const unsigned bit = unit == 0 ? kArrayTex0 : kArrayTex1;
        if (enabledClient_ & bit) {
            cache_.ClientActiveTexture(unit);
            glDisableClientState(GL_TEXTURE_COORD_ARRAY);
            enabledClient_ &= ~bit;
        }
    }
    DisableAttribArrays();
    cache_.BindArrayBuffer(vbo);
    for (const auto& in : shader.inputs) {
        const void* p = reinterpret_cast<const void*>(base + in.offset);
        const auto st = static_cast<GLsizei>(stride);
        switch (in.type) {
            case D3DVSDT_FLOAT1: glVertexAttribPointer(in.reg, 1, GL_FLOAT, GL_FALSE, st, p); break;
            case D3DVSDT_FLOAT2: glVertexAttribPointer(in.reg, 2, GL_FLOAT, GL_FALSE, st, p); break;
            case D3DVSDT_FLOAT3: glVertexAttribPointer(in.reg, 3, GL_FLOAT, GL_FALSE, st, p); break;
            case D3DVSDT_FLOAT4: glVertexAttribPointer(in.reg, 4, GL_FLOAT, GL_FALSE, st, p); break;
            case D3DVSDT_D3DCOLOR: glVertexAttribPointer(in.reg, GL_BGRA, GL_UNSIGNED_BYTE, GL_TRUE, st, p); break;
            case D3DVSDT_UBYTE4: glVertexAttribPointer(in.reg, 4, GL_UNSIGNED_BYTE, GL_FALSE, st, p); break;
            case D3DVSDT_SHORT2: glVertexAttribPointer(in.reg, 2, GL_SHORT, GL_FALSE, st, p); break;
            case D3DVSDT_SHORT4: glVertexAttribPointer(in.reg, 4, GL_SHORT, GL_FALSE, st, p); break;
            default: continue;
        }
        glEnableVertexAttribArray(in.reg);
        enabledAttribs_ |= 1u << in.reg;
        cache_.calls += 2;
    }
    // Direct3D's unset inputs read (0, 0, 0, 1).
}

void GlBackend::UploadConstants(DeviceState& s) {
    const GlExtensionFunctions& ext = GlExt();
    for (GLuint i = 0; i < kVertexShaderConstants; ++i)
        ext.ProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, i, s.constants[i]);
    cache_.calls += kVertexShaderConstants;
}

void GlBackend::Draw(DeviceState& s, GfxSurface* colorTarget, GfxSurface* depth,
                     const GfxDrawCall& call) {
    if (!Current()) return;
    if (!colorTarget && !sceneActive_) BeforeBackBufferDraw(s, call);
    UINT tw = 0, th = 0;
    BindTarget(colorTarget, depth, &tw, &th);
    ApplyViewport(s, tw, th);
    if ((s.dirty & kDirtyRenderStates) || renderStatesStale_) ApplyRenderStates(s);
    renderStatesStale_ = false;

    const DWORD mode = s.vertexShader;
    const GfxShader* shader = nullptr;
    DWORD fvf = 0;
    if (mode & 1u) {
        shader = call.shader;
        if (!shader) return;
    } else {
        fvf = mode;
    }
    if (mode != lastMode_) s.dirty |= kDirtyShader;
    if (shader && shader->backendHandle) {
        cache_.Enable(GlStateCache::kVertexProgram, true);
        cache_.BindProgramArb(static_cast<GLuint>(shader->backendHandle));
        cache_.Enable(GlStateCache::kLighting, false);
        if (s.dirty & (kDirtyConstants | kDirtyShader)) {
            UploadConstants(s);
            for (const auto& d : shader->defined) {
                if (d.reg < kVertexShaderConstants)
                    GlExt().ProgramEnvParameter4fvARB(GL_VERTEX_PROGRAM_ARB, d.reg, d.value);
            }
        }
    } else if (shader) {
        fvf = DeclaredFvf(*shader);  // a declaration without a program: fixed function
        ApplyFixedFunction(s, fvf);
    } else if ((fvf & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW) {
        cache_.Enable(GlStateCache::kVertexProgram, true);
        cache_.BindProgramArb(rhwProgram_);
        cache_.Enable(GlStateCache::kLighting, false);
        SetRhwMapping(s, tw, th);
        if (s.dirty & (kDirtyTextureTransform | kDirtyStageStates | kDirtyShader))
            ApplyTextureTransforms(s, fvf);
    } else {
        ApplyFixedFunction(s, fvf);
    }
    const bool programmed = shader && shader->backendHandle;
    ApplyStages(s, !programmed, fvf);

    // Vertex source.
    GLuint vbo = 0;
    UINT stride = 0;
    std::uintptr_t base = 0;
    if (call.userData) {
        stride = call.userStride;
        const auto bytes = static_cast<GLsizeiptr>(std::size_t{call.vertexCount} * stride);
        cache_.BindArrayBuffer(upBuffer_);
        if (bytes > upBufferSize_) {
            glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
            upBufferSize_ = bytes;
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, call.userData);
        vbo = upBuffer_;
        arraysValid_ = false;  // the contents changed under the same name
    } else {
        vbo = static_cast<GLuint>(s.stream0->backendHandle);
        stride = s.stream0Stride;
    }
    const ArrayKey key{vbo, stride, mode,
                       {s.stageStates[0][D3DTSS_TEXCOORDINDEX], s.stageStates[1][D3DTSS_TEXCOORDINDEX]},
                       base};
    if (!arraysValid_ || !(key == arrays_)) {
        if (programmed) SetupShaderArrays(*shader, vbo, stride, base);
        else SetupFvfArrays(s, fvf, vbo, stride, base, shader);
        arrays_ = key;
        arraysValid_ = !call.userData;
    }

    const GLenum prim = Primitive(call.type);
    const auto count = static_cast<GLsizei>(call.vertexCount);
    if (call.indexed) {
        cache_.BindElementBuffer(static_cast<GLuint>(s.indices->backendHandle));
        glDrawElementsBaseVertex(prim, count, GL_UNSIGNED_SHORT,
                                 reinterpret_cast<const void*>(std::uintptr_t{call.startIndex} * 2),
                                 static_cast<GLint>(s.baseVertex));
    } else {
        glDrawArrays(prim, static_cast<GLint>(call.startVertex), count);
    }
    lastMode_ = mode;
    s.dirty = 0;
    stats_.draws++;
    if (debug_) {
        for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError())
            std::fprintf(stderr, "gfx: GL error 0x%04x after draw %llu\n", e,
                         static_cast<unsigned long long>(stats_.draws));
    }
}

void GlBackend::Clear(DeviceState& s, GfxSurface* colorTarget, GfxSurface* depth, DWORD count,
                      const D3DRECT* rects, DWORD flags, D3DCOLOR color, float z) {
    if (!Current()) return;
    if (!colorTarget && !sceneActive_) BeforeBackBufferClear(s, count, flags);
    UINT tw = 0, th = 0;
    BindTarget(colorTarget, depth, &tw, &th);
    ApplyViewport(s, tw, th);
    GLbitfield mask = 0;
    if (flags & D3DCLEAR_TARGET) {
        float c[4];
        ColorValue(color, c);
        glClearColor(c[0], c[1], c[2], c[3]);
        cache_.ColorMask(0xF);
        mask |= GL_COLOR_BUFFER_BIT;
    }
    if ((flags & D3DCLEAR_ZBUFFER) && depth) {
        glClearDepth(z);
        cache_.DepthMask(true);
        mask |= GL_DEPTH_BUFFER_BIT;
    }
    if (flags & D3DCLEAR_STENCIL) {
        glClearStencil(0);
        mask |= GL_STENCIL_BUFFER_BIT;
    }
    // Direct3D clears the viewport (and within it the rectangles given).
    const D3DVIEWPORT8& v = s.viewport;
    cache_.Enable(GlStateCache::kScissor, true);
    auto clearRect = [&](LONG x1, LONG y1, LONG x2, LONG y2) {
        x1 = std::max<LONG>(x1, static_cast<LONG>(v.X));
        y1 = std::max<LONG>(y1, static_cast<LONG>(v.Y));
        x2 = std::min<LONG>(x2, static_cast<LONG>(v.X + v.Width));
        y2 = std::min<LONG>(y2, static_cast<LONG>(v.Y + v.Height));
        if (x2 <= x1 || y2 <= y1) return;
        if (targetScaleX_ != 1.0f || targetScaleY_ != 1.0f) {  // the scene target's pixels
            x1 = static_cast<LONG>(std::lround(static_cast<float>(x1) * targetScaleX_));
            x2 = static_cast<LONG>(std::lround(static_cast<float>(x2) * targetScaleX_));
            y1 = static_cast<LONG>(std::lround(static_cast<float>(y1) * targetScaleY_));
            y2 = static_cast<LONG>(std::lround(static_cast<float>(y2) * targetScaleY_));
        }
        glScissor(x1, y1, x2 - x1, y2 - y1);
        glClear(mask);
    };
    if (count == 0) {
        clearRect(0, 0, static_cast<LONG>(tw), static_cast<LONG>(th));
    } else {
        for (DWORD i = 0; i < count; ++i) clearRect(rects[i].x1, rects[i].y1, rects[i].x2, rects[i].y2);
    }
    cache_.Enable(GlStateCache::kScissor, false);
    // Masks forced open for the clear go back to the state's values on the next draw.
    s.dirty |= kDirtyRenderStates;
}
