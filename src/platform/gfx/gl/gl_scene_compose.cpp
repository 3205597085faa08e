// The OpenGL backend's scaled-up scene, put into the frame once: EndScenePicture does not copy
// the scene picture into the back buffer. The back buffer holds it only where something was
// drawn after it (the read-outs): before each such draw, the part of the scene under it is
// scaled up into the back buffer. Present then draws the scene picture scaled up and through
// the gamma ramp straight into the window (or the kept frame) and puts those parts of the back
// buffer over it: one full-size pass where there were two. Anything that needs the whole back
// buffer (a draw whose reach is not known, reading it back, a present into a window of another
// size) gets the whole scale-up first, as before.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gfx/gl/gl_backend.h"

namespace {
constexpr std::size_t kMaxDrawnRects = 16;  // beyond this the whole scale-up is cheaper
constexpr int kMargin = 2;                  // pixels around a draw's vertices (filtering, shift)
}  // namespace

void GlBackend::ScaleSceneInto(const PixelRect& r) {
    if (r.Empty()) return;
    cache_.BindFramebuffer(FramebufferFor(backTexture_, 0));
    const GlRect only{r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1};  // the back buffer stores its top row first
    presenter_.Draw(cache_, sceneTexture_, static_cast<int>(backW_), static_cast<int>(backH_), true, nullptr,
                    &only);
    renderStatesStale_ = true;
}

void GlBackend::MaterializeScene() {
    if (!scenePending_) return;
    scenePending_ = false;
    for (const PixelRect& r : UncoveredRects(drawnRects_, static_cast<int>(backW_), static_cast<int>(backH_)))
        ScaleSceneInto(r);
    drawnRects_.clear();
}

void GlBackend::MaterializeSceneUnder(PixelRect r) {
    if (!scenePending_) return;
    r.x1 = std::max(r.x1, 0);
    r.y1 = std::max(r.y1, 0);
    r.x2 = std::min(r.x2, static_cast<int>(backW_));
    r.y2 = std::min(r.y2, static_cast<int>(backH_));
    if (r.Empty()) return;
    for (const PixelRect& d : drawnRects_) {
        if (d.Contains(r)) return;  // drawn over before: the scene is there already
    }
    if (drawnRects_.size() >= kMaxDrawnRects) {
        MaterializeScene();
        return;
    }
    // Only the part not yet in the back buffer: what was drawn over there must stay.
    std::vector<PixelRect> inside = drawnRects_;
    for (PixelRect& d : inside) {  // in r's own pixels
        d = {std::max(d.x1, r.x1) - r.x1, std::max(d.y1, r.y1) - r.y1, std::min(d.x2, r.x2) - r.x1,
             std::min(d.y2, r.y2) - r.y1};
    }
    for (PixelRect u : UncoveredRects(inside, r.x2 - r.x1, r.y2 - r.y1)) {
        ScaleSceneInto({u.x1 + r.x1, u.y1 + r.y1, u.x2 + r.x1, u.y2 + r.y1});
    }
    drawnRects_.push_back(r);
}

void GlBackend::BeforeBackBufferDraw(const DeviceState& s, const GfxDrawCall& call) {
    if (!scenePending_) return;
    // Pre-transformed vertices say where they land; anything else may reach everywhere.
    const DWORD mode = s.vertexShader;
    const bool rhw = (mode & 1u) == 0 && (mode & D3DFVF_POSITION_MASK) == D3DFVF_XYZRHW;
    const std::uint8_t* data = nullptr;
    UINT stride = 0;
    std::size_t available = 0;
    if (call.userData) {
        data = static_cast<const std::uint8_t*>(call.userData);
        stride = call.userStride;
        available = std::size_t{call.vertexCount} * stride;
    } else if (s.stream0) {
        stride = s.stream0Stride;
        const std::size_t first = std::size_t{call.startVertex} * stride;
        if (first <= s.stream0->length()) {
            data = s.stream0->data() + first;
            available = s.stream0->length() - first;
        }
    }
    // Points may be drawn larger than the margin around their centres.
    if (!rhw || call.indexed || call.type == D3DPT_POINTLIST || !data || stride < 8 || call.vertexCount == 0 ||
        std::size_t{call.vertexCount - 1} * stride + 8 > available) {
        MaterializeScene();
        return;
    }
    float x1 = 1e30f, y1 = 1e30f, x2 = -1e30f, y2 = -1e30f;
    for (UINT i = 0; i < call.vertexCount; ++i) {
        float xy[2];
        std::memcpy(xy, data + std::size_t{i} * stride, sizeof xy);
        if (!std::isfinite(xy[0]) || !std::isfinite(xy[1])) {
            MaterializeScene();
            return;
        }
        x1 = std::min(x1, xy[0]);
        x2 = std::max(x2, xy[0]);
        y1 = std::min(y1, xy[1]);
        y2 = std::max(y2, xy[1]);
    }
    const float limit = 65536.0f;  // far off the picture: clamp before converting
    auto pixel = [limit](float v) { return static_cast<int>(std::clamp(v, -limit, limit)); };
    MaterializeSceneUnder({pixel(std::floor(x1)) - kMargin, pixel(std::floor(y1)) - kMargin,
                           pixel(std::ceil(x2)) + kMargin, pixel(std::ceil(y2)) + kMargin});
}

void GlBackend::BeforeBackBufferClear(const DeviceState& s, DWORD count, DWORD flags) {
    if (!scenePending_) return;
    const D3DVIEWPORT8& v = s.viewport;
    const bool whole = (flags & D3DCLEAR_TARGET) && count == 0 && v.X == 0 && v.Y == 0 &&
                       v.Width >= backW_ && v.Height >= backH_;
    if (whole) {  // every pixel is written: nothing of the scene is needed
        scenePending_ = false;
        drawnRects_.clear();
        return;
    }
    MaterializeScene();
}

void GlBackend::ComposeFrame(GLuint destination, int width, int height, bool flipRows,
                             const D3DGAMMARAMP& ramp) {
    if (scenePending_ && (width != static_cast<int>(backW_) || height != static_cast<int>(backH_)))
        MaterializeScene();  // another size: the parts drawn over would not line up
    cache_.BindFramebuffer(destination);
    if (!scenePending_) {
        presenter_.Draw(cache_, backTexture_, width, height, flipRows, &ramp);
        return;
    }
    presenter_.Draw(cache_, sceneTexture_, width, height, flipRows, &ramp);
    for (const PixelRect& r : drawnRects_) {
        // A window stores its bottom row first.
        const GlRect only{r.x1, flipRows ? r.y1 : height - r.y2, r.x2 - r.x1, r.y2 - r.y1};
        presenter_.Draw(cache_, backTexture_, width, height, flipRows, &ramp, &only);
    }
}
