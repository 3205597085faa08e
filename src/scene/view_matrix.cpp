#include "scene/view_matrix.h"

#include <cmath>

#include "platform/gfx/d3dx/d3dx_math.h"

namespace {
constexpr float kDegrees = 3.14159265358979f / 180.0f;

float Column(const D3DMATRIX& m, int row, int column) { return m.m[row][column]; }
}  // namespace

Vec3 ForwardFromYawPitch(float yawDegrees, float pitchDegrees) {
  const float yaw = yawDegrees * kDegrees, pitch = pitchDegrees * kDegrees;
  return {std::cos(yaw) * std::cos(pitch), std::sin(pitch), std::sin(yaw) * std::cos(pitch)};
}

D3DMATRIX LookAlong(Vec3 eye, Vec3 direction) {
  D3DMATRIX m{};
  m._11 = m._22 = m._33 = m._44 = 1.0f;
  if (Length(direction) < 1e-6f) return m;
  const Vec3 z = Normalized(direction);
  const Vec3 up{0, 1, 0};
  Vec3 y = up - z * Dot(up, z);
  if (Length(y) < 1e-6f) {
    y = Vec3{0, 1, 0} - z * z.y;
    if (Length(y) < 1e-6f) y = Vec3{0, 0, 1} - z * z.z;
  }
  y = Normalized(y);
  const Vec3 x = Cross(y, z);
  m._11 = x.x; m._12 = y.x; m._13 = z.x; m._14 = 0;
  m._21 = x.y; m._22 = y.y; m._23 = z.y; m._24 = 0;
  m._31 = x.z; m._32 = y.z; m._33 = z.z; m._34 = 0;
  m._41 = -Dot(eye, x);
  m._42 = -Dot(eye, y);
  m._43 = -Dot(eye, z);
  m._44 = 1;
  return m;
}

D3DMATRIX ViewFromCamera(Vec3 eye, float yawDegrees, float pitchDegrees) {
  return LookAlong(eye, ForwardFromYawPitch(yawDegrees, pitchDegrees));
}

void ExtractFrustumPlanes(const D3DMATRIX& m, float planes[6][4]) {
  // Column c of the combined matrix against column 4: (sign, column).
  constexpr int kRule[6][2] = {{-1, 0}, {1, 0}, {1, 1}, {-1, 1}, {-1, 2}, {1, 2}};
  for (int p = 0; p < 6; ++p) {
    const float sign = static_cast<float>(kRule[p][0]);
    const int c = kRule[p][1];
    for (int row = 0; row < 4; ++row) planes[p][row] = Column(m, row, 3) + sign * Column(m, row, c);
    const float length = std::sqrt(planes[p][0] * planes[p][0] + planes[p][1] * planes[p][1] +
                                   planes[p][2] * planes[p][2]);
    if (length > 0) {
      for (float& v : planes[p]) v /= length;
    }
  }
}

FrameView MakeFrameView(const D3DMATRIX& view, const D3DMATRIX& projection, Vec3 eye,
                        float sceneTime) {
  FrameView frame;
  frame.view = view;
  frame.projection = projection;
  D3DXMATRIX viewProjection;
  const D3DXMATRIX v(view), p(projection);
  D3DXMatrixMultiply(&viewProjection, &v, &p);
  frame.viewProjection = viewProjection;
  ExtractFrustumPlanes(viewProjection, frame.frustumPlanes);
  frame.eye = eye;
  frame.sceneTime = sceneTime;
  return frame;
}
