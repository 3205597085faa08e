// Bounds, scale, fitting, position and rotation of a model.
#include <cmath>

#include "world/emd_model.h"

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;
}

HRESULT EmdModel::ComputeBounds() {
  if (meshCount == 0) return E_FAIL;
  bool first = true;
  for (EmdMesh& mesh : meshes) {
    if (mesh.vertices.empty()) continue;
    mesh.boundsMax = mesh.boundsMin = mesh.vertices[0].position;
    for (const EmdVertex& v : mesh.vertices) {
      const Vec3 p = v.position;
      mesh.boundsMax = {std::fmax(mesh.boundsMax.x, p.x), std::fmax(mesh.boundsMax.y, p.y),
                        std::fmax(mesh.boundsMax.z, p.z)};
      mesh.boundsMin = {std::fmin(mesh.boundsMin.x, p.x), std::fmin(mesh.boundsMin.y, p.y),
                        std::fmin(mesh.boundsMin.z, p.z)};
    }
    mesh.centre = (mesh.boundsMax - mesh.boundsMin) * 0.5f + mesh.boundsMin;
    mesh.radius = Length(mesh.boundsMax - mesh.centre);
    if (first) {
      boundsMax = mesh.boundsMax;
      boundsMin = mesh.boundsMin;
      first = false;
    } else {
      boundsMax = {std::fmax(boundsMax.x, mesh.boundsMax.x), std::fmax(boundsMax.y, mesh.boundsMax.y),
                   std::fmax(boundsMax.z, mesh.boundsMax.z)};
      boundsMin = {std::fmin(boundsMin.x, mesh.boundsMin.x), std::fmin(boundsMin.y, mesh.boundsMin.y),
                   std::fmin(boundsMin.z, mesh.boundsMin.z)};
    }
  }
  return S_OK;
}

void EmdModel::UpdateScaleMatrix() {
  const Vec3 half = (boundsMax - boundsMin) * 0.5f;
  const Vec3 centre = boundsMin + half;
  scaleMatrix._11 = scale.x;
  scaleMatrix._22 = scale.y;
  scaleMatrix._33 = scale.z;
  scaleMatrix._41 = -centre.x * scale.x;
  scaleMatrix._42 = -centre.y * scale.y;
  scaleMatrix._43 = -centre.z * scale.z;
}

void EmdModel::UpdateWorldMatrix() {
  D3DXMatrixMultiply(&world, &scaleMatrix, &rotation);
  world._41 += position.x;
  world._42 += position.y;
  world._43 += position.z;
}

void EmdModel::SetScale(float sx, float sy, float sz) {
  scale = {sx, sy, sz};
  UpdateScaleMatrix();
  UpdateWorldMatrix();
}

namespace {
// A flat model has no extent to fit: keep its scale rather than divide by zero.
float FitScale(float size, float extent) { return extent != 0 ? size / extent : 1.0f; }
}  // namespace

float EmdModel::FitToWidth(float size) { return FitUniform(size, boundsMax.x - boundsMin.x); }
float EmdModel::FitToHeight(float size) { return FitUniform(size, boundsMax.y - boundsMin.y); }
float EmdModel::FitToDepth(float size) { return FitUniform(size, boundsMax.z - boundsMin.z); }

float EmdModel::FitUniform(float size, float extent) {
  const float s = FitScale(size, extent);
  SetScale(s, s, s);
  return s;
}

void EmdModel::SetPosition(float x, float y, float z) {
  position = {x, y, z};
  UpdateWorldMatrix();
}

void EmdModel::Move(float dx, float dy, float dz) {
  position = position + Vec3{dx, dy, dz};
  UpdateWorldMatrix();
}

void EmdModel::SetRotation(const D3DXMATRIX& m) {
  rotation = m;
  rotation._41 = rotation._42 = rotation._43 = 0;
  UpdateWorldMatrix();
}

void EmdModel::RotateX(float degrees) {
  D3DXMATRIX r;
  D3DXMatrixRotationX(&r, degrees * kRadiansPerDegree);
  rotation = rotation * r;
  UpdateWorldMatrix();
}

void EmdModel::RotateY(float degrees) {
  D3DXMATRIX r;
  D3DXMatrixRotationY(&r, degrees * kRadiansPerDegree);
  rotation = rotation * r;
  UpdateWorldMatrix();
}

void EmdModel::RotateZ(float degrees) {
  D3DXMATRIX r;
  D3DXMatrixRotationZ(&r, degrees * kRadiansPerDegree);
  rotation = rotation * r;
  UpdateWorldMatrix();
}

void EmdModel::SetAngles(float ax, float ay, float az) {
  angles = {ax, ay, az};
  const float x = ax * kRadiansPerDegree, y = ay * kRadiansPerDegree, z = az * kRadiansPerDegree;
  // The transposes of RotateX, RotateY and RotateZ's matrices.
  D3DXMATRIX mx, my, mz;
  D3DXMatrixIdentity(&mx);
  D3DXMatrixIdentity(&my);
  D3DXMatrixIdentity(&mz);
  mx._22 = std::cos(x), mx._23 = -std::sin(x), mx._32 = std::sin(x), mx._33 = std::cos(x);
  my._11 = std::cos(y), my._13 = std::sin(y), my._31 = -std::sin(y), my._33 = std::cos(y);
  mz._11 = std::cos(z), mz._12 = -std::sin(z), mz._21 = std::sin(z), mz._22 = std::cos(z);
  switch (rotationOrder) {
    case XYZ: rotation = mx * my * mz; break;
    case XZY: rotation = mx * mz * my; break;
    case YXZ: rotation = my * mx * mz; break;
    case YZX: rotation = my * mz * mx; break;
    case ZXY: rotation = mz * mx * my; break;
    case ZYX: rotation = mz * my * mx; break;
    default: break;  // an unknown order leaves the rotation as it is
  }
  UpdateWorldMatrix();
}
