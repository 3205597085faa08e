// The OpenGL backend's scene picture (gfx_scene_picture.h): between BeginScenePicture and
// EndScenePicture, draws meant for the back buffer go to an off-screen colour and depth
// target of the render scale's size; after EndScenePicture it stands for the back buffer,
// scaled up (bilinear; a plain copy at scale 1) only when the frame is presented or where
// something is drawn over it (gl_scene_compose.cpp). The target keeps that frame's picture
// until the next BeginScenePicture, which is what a cut's fade copies.
//
// Viewports, clear rectangles and scissors stay in back-buffer pixels above us; BindTarget
// reports the back buffer's size and targetScaleX_/Y_ carry the factor to GL. Pre-transformed
// vertices map through the viewport in clip space, so they need nothing more.
#include <chrono>
#include <cmath>

#include "platform/gfx/gfx_scene_picture.h"
#include "platform/gfx/gl/gl_backend.h"
#include "platform/gfx/gl/gl_formats.h"

void GlBackend::ChooseRenderScale(const std::string& renderer) {
    const RenderScaleSetting setting = GetRenderScaleSetting();
    RenderScaleRules rules;
    if (setting.budgetFps > 0) rules.budgetMs = 1000.0 / setting.budgetFps;
    scaleController_ = RenderScaleController(rules);
    if (!setting.automatic) scaleController_.Fix(setting.fixed);
    else if (!IsSoftwareRenderer(renderer)) scaleController_.Fix(1.0);
}

void GlBackend::DestroySceneTarget() {
    scenePending_ = false;  // callers have made the back buffer whole or do not need it
    drawnRects_.clear();
    if (sceneTexture_) {
        ForgetFramebuffers(sceneTexture_, 0);
        cache_.ForgetTexture(sceneTexture_);
        glDeleteTextures(1, &sceneTexture_);
    }
    if (sceneDepth_) {
        ForgetFramebuffers(0, sceneDepth_);
        glDeleteRenderbuffers(1, &sceneDepth_);
    }
    sceneTexture_ = sceneDepth_ = 0;
    sceneW_ = sceneH_ = 0;
    sceneKept_ = false;
}

void GlBackend::BeginScenePicture() {
    if (!Current() || backW_ == 0 || backH_ == 0) return;
    // The last frame's scene is about to be drawn over. After a discarding present nothing
    // may rely on the back buffer's old picture; otherwise it is made now.
    if (discardSwap_ && scenePresented_) {
        scenePending_ = false;
        drawnRects_.clear();
    }
    MaterializeScene();
    const double scale = scaleController_.scale();
    const auto w = std::max<UINT>(1, static_cast<UINT>(std::lround(backW_ * scale)));
    const auto h = std::max<UINT>(1, static_cast<UINT>(std::lround(backH_ * scale)));
    if (!sceneTexture_ || w != sceneW_ || h != sceneH_) {
        DestroySceneTarget();
        sceneTexture_ = MakeColourTarget(w, h, backFormat_);
        if (glGetError() != GL_NO_ERROR) {  // no memory for it: draw at full size as before
            DestroySceneTarget();
            return;
        }
        sceneW_ = w;
        sceneH_ = h;
    }
    sceneActive_ = true;
}

bool GlBackend::BindSceneTarget(GfxSurface* depth, GLuint* color, GLuint* depthName) {
    if (!sceneActive_) return false;
    if (depth) {
        const D3DFORMAT format = depth->desc().Format;
        if (!sceneDepth_ || format != sceneDepthFormat_) {
            if (sceneDepth_) {
                ForgetFramebuffers(0, sceneDepth_);
                glDeleteRenderbuffers(1, &sceneDepth_);
            }
            glGenRenderbuffers(1, &sceneDepth_);
            glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
            glRenderbufferStorage(GL_RENDERBUFFER, GlDepthFormat(format), static_cast<GLsizei>(sceneW_),
                                  static_cast<GLsizei>(sceneH_));
            sceneDepthFormat_ = format;
        }
    }
    *color = sceneTexture_;
    *depthName = depth ? sceneDepth_ : 0;
    targetScaleX_ = static_cast<float>(sceneW_) / static_cast<float>(backW_);
    targetScaleY_ = static_cast<float>(sceneH_) / static_cast<float>(backH_);
    return true;
}

void GlBackend::Blit(GLuint from, UINT fromW, UINT fromH, GLuint to, UINT toW, UINT toH) {
    cache_.BindFramebuffer(to);
    cache_.Enable(GlStateCache::kScissor, false);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
    const bool same = fromW == toW && fromH == toH;
    glBlitFramebuffer(0, 0, static_cast<GLint>(fromW), static_cast<GLint>(fromH), 0, 0,
                      static_cast<GLint>(toW), static_cast<GLint>(toH), GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, to);  // both bindings as the cache has them
}

void GlBackend::EndScenePicture() {
    if (!sceneActive_ || !Current()) return;
    sceneActive_ = false;
    // Scaled up later, once: into the window or the kept frame at present.
    scenePending_ = true;
    scenePresented_ = false;
    drawnRects_.clear();
    sceneKept_ = true;
}

HRESULT GlBackend::CopyScenePicture(GfxTexture& texture) {
    if (!Current()) return D3DERR_DEVICELOST;
    if (!sceneKept_ || sceneActive_ || !texture.isRenderTarget() || !texture.backendHandle ||
        texture.width() < backW_ || texture.height() < backH_)
        return D3DERR_INVALIDCALL;
    Blit(FramebufferFor(sceneTexture_, 0), sceneW_, sceneH_,
         FramebufferFor(static_cast<GLuint>(texture.backendHandle), 0), backW_, backH_);
    // A copy is made at a camera cut: where a change of scale is not seen.
    scaleController_.Cut();
    return D3D_OK;
}

void GlBackend::TimePresentedFrame() {
    const double now =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    const double start = frameStart_ >= 0 ? frameStart_ : lastPresent_;
    if (start >= 0) scaleController_.Frame(now, (now - start) * 1000.0);
    lastPresent_ = now;
    frameStart_ = -1;
}

void GlBackend::FrameStarting() {
    frameStart_ =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
