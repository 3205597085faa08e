// The OpenGL backend's targets: the back buffer, framebuffer objects, binding a target.

#include "platform/gfx/gl/gl_backend.h"
#include "platform/gfx/gl/gl_formats.h"

GLuint GlBackend::MakeColourTarget(UINT w, UINT h, D3DFORMAT format) {
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    cache_.BindTexture(0, name);
    glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(GlRenderTargetFormat(format)),
                 static_cast<GLsizei>(w), static_cast<GLsizei>(h), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
    return name;
}

bool GlBackend::CreateBackBuffer(UINT w, UINT h, D3DFORMAT format) {
    if (backTexture_) {
        ForgetFramebuffers(backTexture_, 0);
        cache_.ForgetTexture(backTexture_);
        glDeleteTextures(1, &backTexture_);
        backTexture_ = 0;
    }
    backTexture_ = MakeColourTarget(w, h, format);
    backW_ = w;
    backH_ = h;
    backFormat_ = format;
    DestroySceneTarget();  // made again at the new size by the next scene picture
    // A freshly created back buffer is black, as a cleared Direct3D one would be.
    GLuint fbo = FramebufferFor(backTexture_, 0);
    cache_.BindFramebuffer(fbo);
    cache_.ColorMask(0xF);
    cache_.Enable(GlStateCache::kScissor, false);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    return glGetError() == GL_NO_ERROR;
}

GLuint GlBackend::FramebufferFor(GLuint color, GLuint depth) {
    for (const auto& e : fbos_) {
        if (e.color == color && e.depth == depth) return e.fbo;
    }
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    cache_.BindFramebuffer(fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    if (depth) glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    fbos_.push_back({color, depth, fbo});
    return fbo;
}

void GlBackend::ForgetFramebuffers(GLuint color, GLuint depth) {
    for (auto it = fbos_.begin(); it != fbos_.end();) {
        if ((color && it->color == color) || (depth && it->depth == depth)) {
            cache_.ForgetFramebuffer(it->fbo);
            glDeleteFramebuffers(1, &it->fbo);
            it = fbos_.erase(it);
        } else {
            ++it;
        }
    }
}

void GlBackend::BindTarget(GfxSurface* colorTarget, GfxSurface* depth, UINT* w, UINT* h) {
    GLuint color = backTexture_;
    GLuint d = depth ? static_cast<GLuint>(depth->backendHandle) : 0;
    *w = backW_;
    *h = backH_;
    targetScaleX_ = targetScaleY_ = 1.0f;
    if (colorTarget) {
        color = static_cast<GLuint>(colorTarget->owner()->backendHandle);
        *w = colorTarget->desc().Width;
        *h = colorTarget->desc().Height;
    } else {
        BindSceneTarget(depth, &color, &d);  // sizes stay the back buffer's, in Direct3D's pixels
    }
    const GLuint fbo = FramebufferFor(color, d);
    cache_.BindFramebuffer(fbo);
    targetFbo_ = fbo;
    targetW_ = *w;
    targetH_ = *h;
}
