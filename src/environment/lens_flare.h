// The sun, the moon and the lens flare: screen-space sprites placed where the sun's direction
// projects, drawn only while it is within 32 degrees of the view axis and in front.
//
//   LensFlare sun;
//   sun.CreateQuad(device); sun.LoadTextures();
//   each frame: sun.angleA = ...; sun.angleB = ...;     // degrees, from the hour
//               sun.DrawSprite(device, frame, 1.0f, moon) or sun.DrawFlare(device, frame, 1.0f)
//
// Sizes are fractions of the viewport height; the sprite is 0.75 as wide (square at 4:3).
#pragma once

#include "gpu_tables/texture_ref.h"
#include "platform/gfx/d3d8.h"
#include "world/frame_view.h"

struct FlareElement {
  float position;  // along the axis from the sun (negative) through the centre (0) to 1
  int texture;     // index into LensFlare::textures
  float height;    // fraction of the viewport height
  int red, green, blue;
};

class LensFlare {
 public:
  static constexpr int kTextures = 4;
  static constexpr int kElements = 6;

  LensFlare();
  ~LensFlare();
  LensFlare(const LensFlare&) = delete;
  LensFlare& operator=(const LensFlare&) = delete;

  void CreateQuad(IDirect3DDevice8* device);
  void LoadTextures();
  // Both project the sun through the frame's view (its turn only) and projection.
  void DrawSprite(IDirect3DDevice8* device, const FrameView& frame, float brightness, bool moon);
  void DrawFlare(IDirect3DDevice8* device, const FrameView& frame, float brightness);
  void ReleaseQuad();

  float angleA = 190, angleB = 20, distance = 350;
  IDirect3DVertexBuffer8* quad = nullptr;
  int textureCount = kTextures;
  TextureRef textures[kTextures];
  TextureRef moonTexture;
  int elementCount = kElements;
  FlareElement elements[kElements] = {};
  float baseSize = 0.3f, sizeBoost = 0.75f, boostAngle = 20, visibleAngle = 35;
  int red = 255, green = 255, blue = 255;
  float offAxisAngle = 0;

 private:
  // Projects the sun; false when it is behind the camera or too far off the axis.
  bool Project(IDirect3DDevice8* device, const FrameView& frame, float& sx, float& sy,
               D3DVIEWPORT8& viewport);
  float GlowHeight() const;
  void Place(IDirect3DDevice8* device, const D3DVIEWPORT8& viewport, float cx, float cy, float h,
             D3DCOLOR colour);
};
