// The sky: a box 2000 units wide and 1500 tall centred on the camera, with four sets of face
// images (dawn, day, dusk, night). A frame draws the current set opaque and the next one over
// it with a vertex alpha, so the sky changes gradually through the day.
//
//   SkyBox sky;
//   sky.BuildGeometry(device);
//   sky.LoadTextures();                  // from the scene archive
//   each frame: sky.SetAlpha(255 - blend); sky.DrawSet(device, set, frame);
//               (blending on) sky.SetAlpha(blend); sky.DrawSet(device, (set + 1) % 4, frame);
//
// The box lies beyond the projection's far plane; with the depth test off the device clamps
// depth instead of clipping, so the box stays visible without changing the projection.
#pragma once

#include "gpu_tables/texture_ref.h"
#include "platform/gfx/d3d8.h"
#include "world/frame_view.h"

class SkyBox {
 public:
  static constexpr int kSets = 4;
  static constexpr int kSlots = 6;  // bottom, top, +z, -x, +x, -z
  // The box is drawn shrunk by this around the eye, inside the far plane (same picture).
  static constexpr float kInsideFarScale = 0.125f;

  SkyBox();

  // The 36 vertices of the box (format 338) in one slot of the vertex-buffer table.
  void BuildGeometry(IDirect3DDevice8* device);
  // Every face of every set from the scene archive; a missing image keeps index -1.
  void LoadTextures();
  // White with alpha a (0..255) on every vertex.
  void SetAlpha(int a);
  // Draws one set with the frame's view less its translation, then puts the frame's view
  // back on the device; nothing for an index out of range.
  void DrawSet(IDirect3DDevice8* device, int set, const FrameView& frame);

  int vertexSlot = -1;
  int setCount = 0;
  TextureRef sets[kSets][kSlots];
};
