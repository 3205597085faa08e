#include "platform/gfx/gl/gl_presenter.h"

#include <cstring>
#include <initializer_list>

#include "platform/gfx/gl/gl_state_cache.h"

namespace {

// A strip of four corners made from the vertex number; no vertex arrays needed.
const char* kVertexShader = R"(#version 130
uniform float flipRows;
out vec2 uv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 2 - 1), float((gl_VertexID >> 1) * 2 - 1));
    uv = p * 0.5 + 0.5;
    if (flipRows > 0.5) uv.y = 1.0 - uv.y;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kGammaFragment = R"(#version 130
uniform sampler2D frame;
uniform sampler2D ramp;
in vec2 uv;
void main() {
    ivec3 i = ivec3(texture(frame, uv).rgb * 255.0 + 0.5);
    gl_FragColor = vec4(texelFetch(ramp, ivec2(i.r, 0), 0).r, texelFetch(ramp, ivec2(i.g, 0), 0).g,
                        texelFetch(ramp, ivec2(i.b, 0), 0).b, 1.0);
}
)";

const char* kPlainFragment = R"(#version 130
uniform sampler2D frame;
in vec2 uv;
void main() { gl_FragColor = vec4(texture(frame, uv).rgb, 1.0); }
)";

GLuint Compile(GLenum kind, const char* text) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* fragment) {
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        glDeleteProgram(p);
        return 0;
    }
    glUseProgram(p);
    glUniform1i(glGetUniformLocation(p, "frame"), 0);
    GLint ramp = glGetUniformLocation(p, "ramp");
    if (ramp >= 0) glUniform1i(ramp, 1);
    glUseProgram(0);
    return p;
}

}  // namespace

bool GlPresenter::Init() {
    gammaProgram_ = Link(kGammaFragment);
    plainProgram_ = Link(kPlainFragment);
    if (!gammaProgram_ || !plainProgram_) return false;
    gammaFlip_ = glGetUniformLocation(gammaProgram_, "flipRows");
    plainFlip_ = glGetUniformLocation(plainProgram_, "flipRows");
    glGenTextures(1, &rampTexture_);
    glBindTexture(GL_TEXTURE_2D, rampTexture_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, 256, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenSamplers(1, &linearSampler_);
    glSamplerParameteri(linearSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(linearSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(linearSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(linearSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenSamplers(1, &nearestSampler_);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(nearestSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void GlPresenter::Destroy() {
    if (gammaProgram_) glDeleteProgram(gammaProgram_);
    if (plainProgram_) glDeleteProgram(plainProgram_);
    if (rampTexture_) glDeleteTextures(1, &rampTexture_);
    if (linearSampler_) glDeleteSamplers(1, &linearSampler_);
    if (nearestSampler_) glDeleteSamplers(1, &nearestSampler_);
    gammaProgram_ = plainProgram_ = rampTexture_ = linearSampler_ = nearestSampler_ = 0;
}

void GlPresenter::UpdateRamp(GlStateCache& cache, const D3DGAMMARAMP& ramp) {
    std::uint8_t next[3][256];
    const WORD* channels[3] = {ramp.red, ramp.green, ramp.blue};
    bool identity = true;
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 256; ++i) {
            next[c][i] = static_cast<std::uint8_t>(channels[c][i] >> 8);
            identity &= next[c][i] == i;
        }
    }
    identity_ = identity;
    if (rampValid_ && std::memcmp(next, ramp8_, sizeof next) == 0) return;
    std::memcpy(ramp8_, next, sizeof next);
    rampValid_ = true;
    std::uint8_t rgb[256 * 3];
    for (int i = 0; i < 256; ++i) {
        rgb[3 * i + 0] = next[0][i];
        rgb[3 * i + 1] = next[1][i];
        rgb[3 * i + 2] = next[2][i];
    }
    cache.BindTexture(1, rampTexture_);
    // The upload goes to the active unit's texture: the binding above is skipped when the
    // ramp is bound already, so the unit is made active in any case.
    cache.ActiveTexture(1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 256, 1, GL_RGB, GL_UNSIGNED_BYTE, rgb);
}

void GlPresenter::Draw(GlStateCache& cache, GLuint source, int width, int height, bool flipRows,
                       const D3DGAMMARAMP* ramp, const GlRect* only) {
    if (ramp) UpdateRamp(cache, *ramp);
    const bool gamma = ramp && !identity_;
    // A plain full-screen copy: nothing of the scene's pipeline may touch it.
    for (auto cap : {GlStateCache::kDepthTest, GlStateCache::kCullFace, GlStateCache::kBlend,
                     GlStateCache::kAlphaTest, GlStateCache::kVertexProgram, GlStateCache::kDepthClamp})
        cache.Enable(cap, false);
    cache.Enable(GlStateCache::kScissor, only != nullptr);
    if (only) glScissor(only->x, only->y, only->width, only->height);
    cache.ColorMask(0xF);
    cache.Viewport(0, 0, width, height);
    cache.BindTexture(0, source);
    cache.BindSampler(0, linearSampler_);
    const GLuint program = gamma ? gammaProgram_ : plainProgram_;
    cache.UseProgram(program);
    glUniform1f(gamma ? gammaFlip_ : plainFlip_, flipRows ? 1.0f : 0.0f);
    if (gamma) {
        cache.BindTexture(1, rampTexture_);
        cache.BindSampler(1, nearestSampler_);
    }
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    cache.UseProgram(0);
    if (only) cache.Enable(GlStateCache::kScissor, false);
}
