// The final copy of a frame: the back-buffer texture drawn over the whole destination (window
// or the kept headless frame), scaled with linear filtering, through the gamma ramp.
//
// The ramp is a 256 x 1 lookup texture holding ramp[i] >> 8 per channel (what an 8-bit
// display makes of a 16-bit Direct3D ramp), sampled by a small shader, so the display's own
// gamma is never touched. An identity ramp (or none) takes a plain copy shader instead.
//
// The source may be smaller than the destination: the scene drawn at a reduced render scale
// is scaled up and put through the ramp in this one pass.
#pragma once

#include <cstdint>

#include "platform/gfx/d3d8.h"
#include "platform/gfx/gl/gl_api.h"

class GlStateCache;

// A rectangle of the destination in GL's window coordinates (x, y from the bottom-left).
struct GlRect {
    int x, y, width, height;
};

class GlPresenter {
public:
    bool Init();
    void Destroy();
    // Draws `source` over the whole of the currently bound framebuffer of size width x height,
    // or only inside `only` when given. ramp null: a plain (scaled) copy.
    // flipRows: the destination stores its top row first (FBOs) rather than last (windows).
    void Draw(GlStateCache& cache, GLuint source, int width, int height, bool flipRows,
              const D3DGAMMARAMP* ramp, const GlRect* only = nullptr);

private:
    void UpdateRamp(GlStateCache& cache, const D3DGAMMARAMP& ramp);
    GLuint gammaProgram_ = 0;
    GLuint plainProgram_ = 0;
    GLint gammaFlip_ = -1, plainFlip_ = -1;
    GLuint rampTexture_ = 0;
    GLuint linearSampler_ = 0;
    GLuint nearestSampler_ = 0;
    bool identity_ = true;
    std::uint8_t ramp8_[3][256] = {};
    bool rampValid_ = false;
};
