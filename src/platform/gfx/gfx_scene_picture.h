// The scene's picture apart from what is drawn over it, and the scale it is drawn at.
//
// A frame is the 3D scene (with the cut's cross-fade) and then the read-outs on top. The
// platform keeps the scene's picture of the last frame apart, for two uses:
//   - a software renderer draws the scene at a reduced render scale (each side 0.5 to 1) and
//     scales it up (bilinear) when the scene is done; what follows (read-outs, the loading
//     screen) is drawn at full size, sharp;
//   - at a camera cut the old shot's picture is copied from the last frame instead of being
//     drawn again.
//
//   BeginScenePicture(device);   // draws to the back buffer now go to the scene's picture
//   ... the scene, the fade ...
//   EndScenePicture(device);     // scaled up into the back buffer; the read-outs follow
//   at a cut: CopyScenePicture(device, texture) before the next frame
//
// Without BeginScenePicture everything is drawn at full size, as before. On a device that
// keeps no picture (the recording device, Windows' own Direct3D) the calls do nothing and
// CopyScenePicture answers D3DERR_NOTAVAILABLE: the caller draws the old shot again.
#pragma once

#include <string>

#include "platform/gfx/d3d8.h"

void BeginScenePicture(IDirect3DDevice8* device);
void EndScenePicture(IDirect3DDevice8* device);

// Copies the last frame's scene picture, scaled to the back buffer's size, into the top-left
// back-buffer-sized corner of level 0 of a render-target texture. D3DERR_INVALIDCALL when the
// texture is smaller than the back buffer or no picture was drawn yet.
HRESULT CopyScenePicture(IDirect3DDevice8* device, IDirect3DTexture8* texture);

// The frame's work starts now: the render scale judges a frame by the time from here to its
// present, so that the time a paced loop waits between frames is no frame's cost. Without a
// mark a frame is timed from the previous present.
void MarkFrameStart(IDirect3DDevice8* device);

// How the render scale is chosen. Automatic: adaptive on a software renderer (llvmpipe,
// softpipe, swrast), 1 on any other; a fixed scale holds on every renderer.
struct RenderScaleSetting {
    bool automatic = false;  // the default draws at full size: tests and pictures
    float fixed = 1.0f;      // 0.5 to 1 when not automatic
    float budgetFps = 30.0f;  // frames a second the adaptive scale aims to hold: the frame-rate limit
};
// "auto" or a number from 0.5 to 1; false for anything else.
bool ParseRenderScale(const std::string& text, RenderScaleSetting* out);
// For devices made from now on in this process.
void SetRenderScaleSetting(const RenderScaleSetting& setting);
RenderScaleSetting GetRenderScaleSetting();
// The scale the device draws its scene at now (1 on a device that keeps no picture).
float CurrentRenderScale(IDirect3DDevice8* device);
// Whether a GL renderer string names a software renderer.
bool IsSoftwareRenderer(const std::string& renderer);
