// A shadow of the GL state the backend sets, so each GL call is made only when the value
// changes (and counted when it is). Invalidate() forgets everything: the next setter calls GL.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/gfx/gl/gl_api.h"

class GlStateCache {
public:
    enum Cap : int {
        kDepthTest, kCullFace, kBlend, kAlphaTest, kFog, kLighting, kNormalize, kDither,
        kDepthClamp, kColorMaterial, kVertexProgram, kScissor,
        kLight0, kLight7 = kLight0 + 7,
        kTexture2D0, kTexture2D1,
        kTexGenS0, kTexGenT0, kTexGenR0, kTexGenS1, kTexGenT1, kTexGenR1,
        kCapCount
    };

    void Invalidate() {
        std::memset(caps_, 0xFF, sizeof caps_);
        ints_.fill();
        std::memset(textures_, 0xFF, sizeof textures_);
        std::memset(samplers_, 0xFF, sizeof samplers_);
        activeUnit_ = -1;
        clientUnit_ = -1;
    }

    void Enable(Cap cap, bool on);
    void DepthFunc(GLenum f);
    void DepthMask(bool on);
    void BlendFunc(GLenum s, GLenum d);
    void BlendEquation(GLenum e);
    void AlphaFunc(GLenum f, float ref);
    void CullFace(GLenum face);
    void FrontFace(GLenum dir);
    void ShadeModel(GLenum m);
    void ColorMask(unsigned mask);  // bits r g b a = 1 2 4 8
    void BindFramebuffer(GLuint fbo);
    void Viewport(GLint x, GLint y, GLsizei w, GLsizei h);
    void DepthRange(float n, float f);
    void ActiveTexture(int unit);
    void ClientActiveTexture(int unit);
    void BindTexture(int unit, GLuint texture);
    void BindSampler(int unit, GLuint sampler);
    void BindArrayBuffer(GLuint buffer);
    void BindElementBuffer(GLuint buffer);
    void BindProgramArb(GLuint program);
    void UseProgram(GLuint program);

    // Forget a deleted object so a new one with the same name is bound again.
    void ForgetTexture(GLuint texture);
    void ForgetBuffer(GLuint buffer);
    void ForgetFramebuffer(GLuint fbo);

    std::uint64_t calls = 0;  // GL calls made through the cache

private:
    struct Ints {
        GLenum depthFunc, blendSrc, blendDst, blendEq, alphaFunc, cullFace, frontFace, shadeModel;
        float alphaRef, depthNear, depthFar;
        unsigned colorMask, depthMask;
        GLuint fbo, arrayBuffer, elementBuffer, programArb, program;
        GLint vx, vy;
        GLsizei vw, vh;
        void fill() { std::memset(this, 0xFF, sizeof *this); }
    };
    signed char caps_[kCapCount];
    Ints ints_;
    GLuint textures_[2];
    GLuint samplers_[2];
    int activeUnit_ = -1;
    int clientUnit_ = -1;
};
