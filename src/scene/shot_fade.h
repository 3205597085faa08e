// The cross-fade at a camera cut: the last frame of the old shot is copied once into a
// texture, then laid over the live picture with an alpha that falls from 255 to 0.
//
//   ShotFade fade;
//   fade.Create(device, backBufferFormat, depthFormat);  // once; invalid = cuts without fade
//   at a cut: copy the last frame into fade.texture (CopyScenePicture; where the device
//             keeps none, render the scene into it: CaptureScene), fade.Start();
//   each frame: fade.Update(units); if (fade.alpha > 0) fade.Draw(device);
//   at the end: fade.Release();
//
// One update unit is 100 ms; speed is alpha per unit (at speed 30 a fade from 255 takes 8.5
// units, 0.85 s). The fade owns its texture and depth surface; the quad is a slot of the
// process-wide vertex-buffer table, which releases it.
#pragma once
#include <cstdint>

#include "platform/gfx/d3d8.h"

class ShotFade {
 public:
  ShotFade() = default;
  ~ShotFade();
  ShotFade(const ShotFade&) = delete;
  ShotFade& operator=(const ShotFade&) = delete;

  // A render target of the back buffer's size and format (each side at most the largest
  // texture) and a depth surface of the target's size; valid only when both exist and the
  // quad could be made. A failure leaves nothing behind. A second Create replaces the first.
  void Create(IDirect3DDevice8* device, D3DFORMAT colourFormat, D3DFORMAT depthFormat);
  // alpha = 0 when fading in, 255 when fading out; an invalid fade has nothing to show and
  // stays at 0.
  void Start();
  // Moves alpha by units × speed towards 0 (fading out) or 255 (fading in); nothing when not
  // valid.
  void Update(float units);
  // Darkens the frame by alpha / 255 and adds the captured frame weighted by alpha / 255,
  // texel for pixel where the picture is drawn at full size: the first frame of a fade is
  // the captured frame itself.
  // Draws nothing when not valid or when alpha is below 1. Relies on the scene's stage-0
  // state (colour = texture × diffuse, alpha taken from the diffuse colour); leaves ZENABLE
  // on and no texture on stage 0.
  void Draw(IDirect3DDevice8* device);
  void Release();

  bool valid = false;
  float alpha = 0;
  float speed = 20;
  bool fadingIn = true;
  int quad = -1;  // vertex-buffer table slot of the 4-vertex screen strip
  IDirect3DTexture8* texture = nullptr;
  IDirect3DSurface8* depthSurface = nullptr;
  UINT width = 0, height = 0;          // the back buffer's size the capture covers
  float extentU = 1, extentV = 1;      // that part of the texture (it may be made larger)
  std::uint8_t colour[3] = {255, 255, 255};
};
