#pragma once
// Small vector helpers for the world generators (model space, world units, y up).
#include <cmath>

#include "formats/byte_writer.h"

namespace mediagen::world {

using formats::Vec3f;

inline constexpr float kPi = 3.14159265358979f;
inline float Radians(float degrees) { return degrees * kPi / 180.0f; }

inline Vec3f operator+(Vec3f a, Vec3f b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3f operator-(Vec3f a, Vec3f b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3f operator*(Vec3f a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float Dot(Vec3f a, Vec3f b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3f Cross(Vec3f a, Vec3f b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline float Length(Vec3f a) { return std::sqrt(Dot(a, a)); }
inline Vec3f Normalize(Vec3f a) {
  const float len = Length(a);
  return len > 0 ? a * (1.0f / len) : Vec3f{0, 1, 0};
}

struct Vec2f {
  float x = 0, y = 0;
};
inline Vec2f operator+(Vec2f a, Vec2f b) { return {a.x + b.x, a.y + b.y}; }
inline Vec2f operator-(Vec2f a, Vec2f b) { return {a.x - b.x, a.y - b.y}; }
inline Vec2f operator*(Vec2f a, float s) { return {a.x * s, a.y * s}; }
inline float Cross2(Vec2f a, Vec2f b) { return a.x * b.y - a.y * b.x; }

// Row-vector 4 x 4 matrix (translation in the fourth row), the layout the scene uses.
struct Mat4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};
inline Vec3f TransformPoint(Vec3f p, const Mat4& a) {
  return {p.x * a.m[0][0] + p.y * a.m[1][0] + p.z * a.m[2][0] + a.m[3][0],
          p.x * a.m[0][1] + p.y * a.m[1][1] + p.z * a.m[2][1] + a.m[3][1],
          p.x * a.m[0][2] + p.y * a.m[1][2] + p.z * a.m[2][2] + a.m[3][2]};
}
inline Vec3f TransformDirection(Vec3f p, const Mat4& a) {
  return {p.x * a.m[0][0] + p.y * a.m[1][0] + p.z * a.m[2][0], p.x * a.m[0][1] + p.y * a.m[1][1] + p.z * a.m[2][1],
          p.x * a.m[0][2] + p.y * a.m[1][2] + p.z * a.m[2][2]};
}
// Rotation about x by `degrees` in the row-vector form the models' RotateX uses:
// a point at -z rises for a positive angle.
inline Mat4 RotationX(float degrees) {
  const float c = std::cos(Radians(degrees)), s = std::sin(Radians(degrees));
  Mat4 r;
  r.m[1][1] = c;
  r.m[1][2] = s;
  r.m[2][1] = -s;
  r.m[2][2] = c;
  return r;
}

// Unit quaternion (x, y, z, w) and its row-vector rotation matrix, the form the bone
// animation turns keys into.
struct Quat {
  float x = 0, y = 0, z = 0, w = 1;
};
inline Quat AxisAngle(Vec3f axis, float degrees) {
  const Vec3f n = Normalize(axis);
  const float h = Radians(degrees) * 0.5f;
  return {n.x * std::sin(h), n.y * std::sin(h), n.z * std::sin(h), std::cos(h)};
}
inline Mat4 RotationOf(const Quat& q) {
  Mat4 r;
  r.m[0][0] = 1 - 2 * (q.y * q.y + q.z * q.z);
  r.m[0][1] = 2 * (q.x * q.y + q.z * q.w);
  r.m[0][2] = 2 * (q.x * q.z - q.y * q.w);
  r.m[1][0] = 2 * (q.x * q.y - q.z * q.w);
  r.m[1][1] = 1 - 2 * (q.x * q.x + q.z * q.z);
  r.m[1][2] = 2 * (q.y * q.z + q.x * q.w);
  r.m[2][0] = 2 * (q.x * q.z + q.y * q.w);
  r.m[2][1] = 2 * (q.y * q.z - q.x * q.w);
  r.m[2][2] = 1 - 2 * (q.x * q.x + q.y * q.y);
  return r;
}

}  // namespace mediagen::world
