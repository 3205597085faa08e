#include "platform/gfx/gl/gl_state_cache.h"

#include "platform/gfx/gl/gl_api.h"

namespace {

GLenum CapEnum(GlStateCache::Cap cap) {
    switch (cap) {
        case GlStateCache::kDepthTest: return GL_DEPTH_TEST;
        case GlStateCache::kCullFace: return GL_CULL_FACE;
        case GlStateCache::kBlend: return GL_BLEND;
        case GlStateCache::kAlphaTest: return GL_ALPHA_TEST;
        case GlStateCache::kFog: return GL_FOG;
        case GlStateCache::kLighting: return GL_LIGHTING;
        case GlStateCache::kNormalize: return GL_NORMALIZE;
        case GlStateCache::kDither: return GL_DITHER;
        case GlStateCache::kDepthClamp: return GL_DEPTH_CLAMP;
        case GlStateCache::kColorMaterial: return GL_COLOR_MATERIAL;
        case GlStateCache::kVertexProgram: return GL_VERTEX_PROGRAM_ARB;
        case GlStateCache::kScissor: return GL_SCISSOR_TEST;
        case GlStateCache::kTexture2D0:
        case GlStateCache::kTexture2D1: return GL_TEXTURE_2D;
        case GlStateCache::kTexGenS0:
        case GlStateCache::kTexGenS1: return GL_TEXTURE_GEN_S;
        case GlStateCache::kTexGenT0:
        case GlStateCache::kTexGenT1: return GL_TEXTURE_GEN_T;
        case GlStateCache::kTexGenR0:
        case GlStateCache::kTexGenR1: return GL_TEXTURE_GEN_R;
        default:
            if (cap >= GlStateCache::kLight0 && cap <= GlStateCache::kLight7)
                return static_cast<GLenum>(GL_LIGHT0 + (cap - GlStateCache::kLight0));
            return 0;
    }
}

int CapUnit(GlStateCache::Cap cap) {
    switch (cap) {
        case GlStateCache::kTexture2D0: case GlStateCache::kTexGenS0: case GlStateCache::kTexGenT0:
        case GlStateCache::kTexGenR0: return 0;
        case GlStateCache::kTexture2D1: case GlStateCache::kTexGenS1: case GlStateCache::kTexGenT1:
        case GlStateCache::kTexGenR1: return 1;
        default: return -1;
    }
}

}  // namespace

void GlStateCache::Enable(Cap cap, bool on) {
    const signed char v = on ? 1 : 0;
    if (caps_[cap] == v) return;
    caps_[cap] = v;
    const int unit = CapUnit(cap);
    if (unit >= 0) ActiveTexture(unit);
    if (on) glEnable(CapEnum(cap)); else glDisable(CapEnum(cap));
    ++calls;
}

void GlStateCache::DepthFunc(GLenum f) {
    if (ints_.depthFunc == f) return;
    ints_.depthFunc = f;
    glDepthFunc(f);
    ++calls;
}

void GlStateCache::DepthMask(bool on) {
    if (ints_.depthMask == (on ? 1u : 0u)) return;
    ints_.depthMask = on ? 1u : 0u;
    glDepthMask(on ? GL_TRUE : GL_FALSE);
    ++calls;
}

void GlStateCache::BlendFunc(GLenum s, GLenum d) {
    if (ints_.blendSrc == s && ints_.blendDst == d) return;
    ints_.blendSrc = s;
    ints_.blendDst = d;
    glBlendFunc(s, d);
    ++calls;
}

void GlStateCache::BlendEquation(GLenum e) {
    if (ints_.blendEq == e) return;
    ints_.blendEq = e;
    glBlendEquation(e);
    ++calls;
}

void GlStateCache::AlphaFunc(GLenum f, float ref) {
    if (ints_.alphaFunc == f && ints_.alphaRef == ref) return;
    ints_.alphaFunc = f;
    ints_.alphaRef = ref;
    glAlphaFunc(f, ref);
    ++calls;
}

void GlStateCache::CullFace(GLenum face) {
    if (ints_.cullFace == face) return;
    ints_.cullFace = face;
    glCullFace(face);
    ++calls;
}

void GlStateCache::FrontFace(GLenum dir) {
    if (ints_.frontFace == dir) return;
    ints_.frontFace = dir;
    glFrontFace(dir);
    ++calls;
}

void GlStateCache::ShadeModel(GLenum m) {
    if (ints_.shadeModel == m) return;
    ints_.shadeModel = m;
    glShadeModel(m);
    ++calls;
}

void GlStateCache::ColorMask(unsigned mask) {
    if (ints_.colorMask == mask) return;
    ints_.colorMask = mask;
    glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
    ++calls;
}

void GlStateCache::BindFramebuffer(GLuint fbo) {
    if (ints_.fbo == fbo) return;
    ints_.fbo = fbo;
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    ++calls;
}

void GlStateCache::Viewport(GLint x, GLint y, GLsizei w, GLsizei h) {
    if (ints_.vx == x && ints_.vy == y && ints_.vw == w && ints_.vh == h) return;
    ints_.vx = x;
    ints_.vy = y;
    ints_.vw = w;
    ints_.vh = h;
    glViewport(x, y, w, h);
    ++calls;
}

void GlStateCache::DepthRange(float n, float f) {
    if (ints_.depthNear == n && ints_.depthFar == f) return;
    ints_.depthNear = n;
    ints_.depthFar = f;
    glDepthRange(n, f);
    ++calls;
}

void GlStateCache::ActiveTexture(int unit) {
    if (activeUnit_ == unit) return;
    activeUnit_ = unit;
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    ++calls;
}

void GlStateCache::ClientActiveTexture(int unit) {
    if (clientUnit_ == unit) return;
    clientUnit_ = unit;
    glClientActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    ++calls;
}

void GlStateCache::BindTexture(int unit, GLuint texture) {
    if (unit < 2 && textures_[unit] == texture) return;
    ActiveTexture(unit);
    if (unit < 2) textures_[unit] = texture;
    glBindTexture(GL_TEXTURE_2D, texture);
    ++calls;
}

void GlStateCache::BindSampler(int unit, GLuint sampler) {
    if (unit < 2 && samplers_[unit] == sampler) return;
    if (unit < 2) samplers_[unit] = sampler;
    glBindSampler(static_cast<GLuint>(unit), sampler);
    ++calls;
}

void GlStateCache::BindArrayBuffer(GLuint buffer) {
    if (ints_.arrayBuffer == buffer) return;
    ints_.arrayBuffer = buffer;
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    ++calls;
}

void GlStateCache::BindElementBuffer(GLuint buffer) {
    if (ints_.elementBuffer == buffer) return;
    ints_.elementBuffer = buffer;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer);
    ++calls;
}

void GlStateCache::BindProgramArb(GLuint program) {
    if (ints_.programArb == program) return;
    ints_.programArb = program;
    GlExt().BindProgramARB(GL_VERTEX_PROGRAM_ARB, program);
    ++calls;
}

void GlStateCache::UseProgram(GLuint program) {
    if (ints_.program == program) return;
    ints_.program = program;
    glUseProgram(program);
    ++calls;
}

void GlStateCache::ForgetTexture(GLuint texture) {
    for (auto& t : textures_) {
        if (t == texture) t = 0xFFFFFFFFu;
    }
}

void GlStateCache::ForgetBuffer(GLuint buffer) {
    if (ints_.arrayBuffer == buffer) ints_.arrayBuffer = 0xFFFFFFFFu;
    if (ints_.elementBuffer == buffer) ints_.elementBuffer = 0xFFFFFFFFu;
}

void GlStateCache::ForgetFramebuffer(GLuint fbo) {
    if (ints_.fbo == fbo) ints_.fbo = 0xFFFFFFFFu;
}
