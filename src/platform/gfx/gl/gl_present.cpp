// The OpenGL backend's present: the gamma copy into the window or the kept frame, read-back.

#include "platform/gfx/gl/gl_backend.h"

HRESULT GlBackend::Present(const D3DGAMMARAMP& ramp) {
    if (!Current()) return D3DERR_DEVICELOST;
    EndScenePicture();  // a scene picture not ended yet is scaled up now
    if (windowed_) {
        const bool shown = ctx_.PresentToWindow(swapInterval_, [&](int w, int h) {
            ComposeFrame(0, w, h, false, ramp);
        });
        if (!shown) return D3DERR_DEVICELOST;
    } else {
        if (!frontTexture_ || frontW_ != backW_ || frontH_ != backH_) {
            if (frontFbo_) {
                cache_.ForgetFramebuffer(frontFbo_);
                glDeleteFramebuffers(1, &frontFbo_);
            }
            if (frontTexture_) {
                cache_.ForgetTexture(frontTexture_);
                glDeleteTextures(1, &frontTexture_);
            }
            glGenTextures(1, &frontTexture_);
            cache_.BindTexture(0, frontTexture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, static_cast<GLsizei>(backW_),
                         static_cast<GLsizei>(backH_), 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, 0);
            glGenFramebuffers(1, &frontFbo_);
            cache_.BindFramebuffer(frontFbo_);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, frontTexture_, 0);
            frontW_ = backW_;
            frontH_ = backH_;
        }
        ComposeFrame(frontFbo_, static_cast<int>(backW_), static_cast<int>(backH_), true, ramp);
        glFlush();
    }
    presentedOnce_ = true;
    scenePresented_ = scenePending_;
    stats_.presents++;
    TimePresentedFrame();
    // The copy switched depth, blending and culling off: the next draw sets them again.
    renderStatesStale_ = true;
    return D3D_OK;
}

HRESULT GlBackend::ReadPixels(GfxSurface* surface, bool presented, const D3DGAMMARAMP& ramp,
                              GfxImage* out) {
    if (!Current()) return D3DERR_DEVICELOST;
    GLuint fbo = 0;
    UINT w = backW_, h = backH_;
    if (presented) {
        if (windowed_) {
            // Make the shown picture on demand from the last back buffer.
            windowed_ = false;
            Present(ramp);
            windowed_ = true;
        } else if (!presentedOnce_) {
            return D3DERR_INVALIDCALL;
        }
        fbo = frontFbo_;
        w = frontW_;
        h = frontH_;
    } else if (surface) {
        fbo = FramebufferFor(static_cast<GLuint>(surface->owner()->backendHandle), 0);
        w = surface->desc().Width;
        h = surface->desc().Height;
    } else {
        MaterializeScene();
        fbo = FramebufferFor(backTexture_, 0);
    }
    cache_.BindFramebuffer(fbo);
    glFinish();
    out->width = w;
    out->height = h;
    out->pixels.assign(std::size_t{w} * h, 0);
    glReadPixels(0, 0, static_cast<GLsizei>(w), static_cast<GLsizei>(h), GL_BGRA,
                 GL_UNSIGNED_INT_8_8_8_8_REV, out->pixels.data());
    return D3D_OK;
}
