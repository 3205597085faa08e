// Bone animation: keys from an ESA file, interpolated per bone and skinned on the processor.
#include <cstdio>
#include <cstring>

#include "media/byte_reader.h"
#include "media/file_bytes.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "world/emd_model.h"

namespace {
constexpr std::uint16_t kEsaVersion = 0x0300;

D3DXVECTOR3 ToD3dx(Vec3 v) { return {v.x, v.y, v.z}; }
Vec3 FromD3dx(const D3DXVECTOR3& v) { return {v.x, v.y, v.z}; }
bool IsZero(Vec3 v) { return v.x == 0 && v.y == 0 && v.z == 0; }
}  // namespace

HRESULT EmdModel::LoadAnimation(const char* fileName, const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file;
  if (!BytesOrFile(fileName, data, size, file)) {
    std::fputs("Couldn't open the model file.\n", stderr);
    return E_FAIL;
  }
  ByteReader r(data, size);
  std::int32_t length, interval;
  if (!r.Tag("esa", kEsaVersion) || !r.I32(length) || !r.I32(interval)) return E_FAIL;
  // Keys are taken by index (time / interval): an interval or length of zero or less has no
  // keys to take.
  if (length <= 0 || interval <= 0) return E_FAIL;

  std::vector<std::vector<PositionKey>> positions(bones.size());
  std::vector<std::vector<RotationKey>> rotations(bones.size());
  for (std::size_t b = 0; b < bones.size(); ++b) {
    std::int32_t count;
    if (!r.Count(count, 16)) return E_FAIL;
    positions[b].resize(static_cast<std::size_t>(count));
    for (PositionKey& k : positions[b]) {
      if (!r.I32(k.time) || !r.Vec(k.position)) return E_FAIL;
    }
    if (!r.Count(count, 20)) return E_FAIL;
    rotations[b].resize(static_cast<std::size_t>(count));
    for (RotationKey& k : rotations[b]) {
      if (!r.I32(k.time) || !r.F32(k.x) || !r.F32(k.y) || !r.F32(k.z) || !r.F32(k.w)) return E_FAIL;
    }
  }
  animationLength = length;
  keyInterval = interval;
  for (std::size_t b = 0; b < bones.size(); ++b) {
    bones[b].positionKeys = std::move(positions[b]);
    bones[b].rotationKeys = std::move(rotations[b]);
  }
  hasAnimation = true;
  animationTime = 0;
  return S_OK;
}

void EmdModel::Animate(float ticks) {
  if (!hasAnimation || boneCount <= 0 || animationLength <= 0) return;
  animationTime += ticks;
  while (animationTime > static_cast<float>(animationLength)) {
    animationTime -= static_cast<float>(animationLength);
  }

  for (EmdBone& bone : bones) {
    const int keys = static_cast<int>(std::min(bone.positionKeys.size(), bone.rotationKeys.size()));
    if (keys == 0) continue;
    // Past the last key (or keys not evenly spaced) the last key holds.
    const int i = std::min(static_cast<int>(animationTime / static_cast<float>(keyInterval)), keys - 1);
    const int j = std::min(i + 1, keys - 1);
    const PositionKey& p0 = bone.positionKeys[static_cast<std::size_t>(i)];
    const PositionKey& p1 = bone.positionKeys[static_cast<std::size_t>(j)];
    // Key times are any 32-bit values: their difference is taken wide.
    const float span = static_cast<float>(static_cast<std::int64_t>(p1.time) - p0.time);
    const float t = span != 0 ? (animationTime - static_cast<float>(p0.time)) / span : 0.0f;
    const RotationKey& r0 = bone.rotationKeys[static_cast<std::size_t>(i)];
    const RotationKey& r1 = bone.rotationKeys[static_cast<std::size_t>(j)];
    const D3DXQUATERNION q0{r0.x, r0.y, r0.z, r0.w}, q1{r1.x, r1.y, r1.z, r1.w};
    D3DXQUATERNION q;
    D3DXQuaternionSlerp(&q, &q0, &q1, t);
    D3DXMatrixRotationQuaternion(&bone.current, &q);
    const Vec3 moved = p0.position + (p1.position - p0.position) * t;
    bone.current._41 = moved.x;
    bone.current._42 = moved.y;
    bone.current._43 = moved.z;
  }

  for (EmdMesh& mesh : meshes) {
    auto* out = static_cast<ModelVertex*>(g_vertexBuffers.LockVertices(mesh.vertexBuffer));
    for (EmdVertex& v : mesh.vertices) {
      Vec3 p;
      for (const SkinWeight& w : v.weights) {
        D3DXVECTOR3 moved;
        const D3DXVECTOR3 local = ToD3dx(w.vector);
        D3DXVec3TransformCoord(&moved, &local, &bones[static_cast<std::size_t>(w.bone)].current);
        p = p + FromD3dx(moved) * w.weight;
      }
      for (EmdNormal& n : v.normals) {
        if (!n.weights.empty()) {
          D3DXVECTOR3 turned;
          const D3DXVECTOR3 local = ToD3dx(n.weights[0].vector);
          D3DXVec3TransformNormal(&turned, &local,
                                  &bones[static_cast<std::size_t>(n.weights[0].bone)].current);
          n.skinned = FromD3dx(turned);
        } else {
          n.skinned = Vec3{};
        }
        n.side = Cross({-1, 0, 0}, n.skinned);
      }
      if (out == nullptr) continue;
      for (const CornerKey& key : v.corners) {
        if (!IsZero(p)) out->x = p.x, out->y = p.y, out->z = p.z;
        const EmdNormal& n = v.normals[static_cast<std::size_t>(key.normal)];
        if (!IsZero(n.skinned)) {
          out->nx = n.skinned.x, out->ny = n.skinned.y, out->nz = n.skinned.z;
          out->sx = n.side.x, out->sy = n.side.y, out->sz = n.side.z;
        }
        ++out;
      }
    }
    if (out != nullptr) g_vertexBuffers.UnlockVertices(mesh.vertexBuffer);
  }
}
