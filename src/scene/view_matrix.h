// The camera's view from an eye, a yaw and a pitch (degrees, y up, left-handed), the
// frustum planes that model culling reads, and the frame's record of both.
#pragma once
#include "platform/gfx/d3d8.h"
#include "world/frame_view.h"
#include "world/vec3.h"

// forward = (cos yaw cos pitch, sin pitch, sin yaw cos pitch).
Vec3 ForwardFromYawPitch(float yawDegrees, float pitchDegrees);
// Left-handed look-at along `direction` with up (0, 1, 0); a direction shorter than 1e-6
// leaves the identity.
D3DMATRIX LookAlong(Vec3 eye, Vec3 direction);
// The view of (eye, yaw, pitch): LookAlong(eye, ForwardFromYawPitch(yaw, pitch)).
D3DMATRIX ViewFromCamera(Vec3 eye, float yawDegrees, float pitchDegrees);
// The six planes (a, b, c, d) of view x projection, each scaled to a unit normal: left,
// right, bottom, top, far, near; inside is a*x + b*y + c*z + d >= 0.
void ExtractFrustumPlanes(const D3DMATRIX& viewProjection, float planes[6][4]);
// The frame's record of a view and a projection: their product and its planes beside them.
FrameView MakeFrameView(const D3DMATRIX& view, const D3DMATRIX& projection, Vec3 eye,
                        float sceneTime);
