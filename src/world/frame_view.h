// The camera of one frame, worked out once by the scene's update and handed to every pass
// that draws (sky, sun and flare, object map, models, grass), so that none of them asks the
// device for the view or the projection it was given.
//
//   FrameView frame = MakeFrameView(view, projection, eye, sceneTime);  // scene/view_matrix.h
//   sky.DrawSet(device, set, frame); grass.Draw(device, frame); ...
//
// It lives beside the models because the lower folders (world/, environment/) read it; the
// scene, which owns the camera, builds it.
#pragma once
#include "platform/gfx/d3d8types.h"
#include "world/vec3.h"

struct FrameView {
  D3DMATRIX view = Identity();
  D3DMATRIX projection = Identity();
  D3DMATRIX viewProjection = Identity();  // view x projection
  // Left, right, bottom, top, far, near: (a, b, c, d) with a unit normal, inside is
  // a*x + b*y + c*z + d >= 0. All zero (the default) culls nothing.
  float frustumPlanes[6][4] = {};
  Vec3 eye;
  float sceneTime = 0;  // seconds: the grass wave's clock

  static D3DMATRIX Identity() {
    D3DMATRIX m{};
    m._11 = m._22 = m._33 = m._44 = 1.0f;
    return m;
  }
};
