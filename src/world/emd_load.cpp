// Reading an EMD file into meshes, and building their vertex and index buffers.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "media/byte_reader.h"
#include "media/file_bytes.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "world/emd_model.h"

namespace {
constexpr std::uint16_t kEmdVersion = 0x0300;
constexpr int kMaxCorners = 65536;  // 16-bit indices

D3DXMATRIX Identity() {
  D3DXMATRIX m;
  D3DXMatrixIdentity(&m);
  return m;
}

// Names ending in a, A, s or S (.tga, .dds) carry alpha.
bool NameMarksAlpha(const char* name) {
  const std::size_t n = std::strlen(name);
  if (n == 0) return false;
  const char last = name[n - 1];
  return last == 'a' || last == 'A' || last == 's' || last == 'S';
}

bool ReadWeights(ByteReader& r, std::int32_t count, std::vector<SkinWeight>& out) {
  out.resize(static_cast<std::size_t>(count));
  for (SkinWeight& w : out) {
    if (!r.I32(w.bone) || !r.F32(w.weight) || !r.Vec(w.vector)) return false;
  }
  return true;
}

bool ReadTriples(ByteReader& r, std::int32_t count, std::vector<IndexTriple>& out) {
  out.resize(static_cast<std::size_t>(count));
  for (IndexTriple& t : out) {
    if (!r.I32(t.i[0]) || !r.I32(t.i[1]) || !r.I32(t.i[2])) return false;
  }
  return true;
}

bool ReadMaterial(ByteReader& r, EmdMaterial& m) {
  float ambient[3], diffuse[3], specular[3], power;
  for (float* c : {ambient, diffuse, specular}) {
    if (!r.F32(c[0]) || !r.F32(c[1]) || !r.F32(c[2])) return false;
  }
  char textureName[128], secondName[128];
  if (!r.F32(power) || !r.I32(m.wrapU) || !r.I32(m.wrapV) ||
      !r.String(textureName, sizeof textureName) || !r.String(secondName, sizeof secondName)) {
    return false;
  }
  m.material = D3DMATERIAL8{};
  m.material.Ambient = {ambient[0], ambient[1], ambient[2], 1.0f};
  m.material.Diffuse = {diffuse[0], diffuse[1], diffuse[2], 1.0f};
  m.material.Specular = {specular[0], specular[1], specular[2], 1.0f};
  m.material.Power = 50.0f;  // the stored power is not used
  m.texture = TextureRef{};
  SetRefText(m.texture.first, textureName);
  SetRefText(m.texture.second, "Texture\\");
  m.secondTexture = TextureRef{};
  SetRefText(m.secondTexture.first, secondName);
  SetRefText(m.secondTexture.second, "Texture\\");
  return true;
}

bool ReadVertex(ByteReader& r, EmdVertex& v) {
  std::int32_t weightCount, normalCount, uvSetCount;
  if (!r.Vec(v.position) || !r.Count(weightCount, 20) || !ReadWeights(r, weightCount, v.weights)) {
    return false;
  }
  // Each normal repeats the vertex's weight count of 20-byte weights after its 12 bytes.
  const std::size_t normalBytes = 12 + 20 * static_cast<std::size_t>(weightCount);
  if (!r.Count(normalCount, normalBytes)) return false;
  v.normals.resize(static_cast<std::size_t>(normalCount));
  for (EmdNormal& n : v.normals) {
    if (!r.Vec(n.rest) || !ReadWeights(r, weightCount, n.weights)) return false;
    n.skinned = n.rest;
  }
  if (!r.Count(uvSetCount, 4)) return false;
  v.uvSets.resize(static_cast<std::size_t>(uvSetCount));
  for (auto& set : v.uvSets) {
    std::int32_t pairs;
    if (!r.Count(pairs, 8)) return false;
    set.resize(static_cast<std::size_t>(pairs));
    for (UvPair& p : set) {
      if (!r.F32(p.u) || !r.F32(p.v)) return false;
    }
  }
  return true;
}

bool InRange(std::int32_t index, std::size_t size) {
  return index >= 0 && static_cast<std::size_t>(index) < size;
}

bool ReadGroup(ByteReader& r, const EmdMesh& mesh, const std::vector<EmdMaterial>& materials,
               EmdFaceGroup& g) {
  std::int32_t uvBlocks;
  if (!r.I32(g.material) || !r.Count(g.faceCount, 24) ||
      !ReadTriples(r, g.faceCount, g.vertexIndices) ||
      !ReadTriples(r, g.faceCount, g.normalIndices) ||
      !r.Count(uvBlocks, 12 * static_cast<std::size_t>(g.faceCount))) {
    return false;
  }
  // Blocks of a group without faces hold nothing, so their count is not bounded by the
  // file's size: keep the two that could be used rather than billions of empty lists.
  g.uvIndexSets.resize(g.faceCount == 0 ? std::min<std::size_t>(static_cast<std::size_t>(uvBlocks), 2)
                                        : static_cast<std::size_t>(uvBlocks));
  for (auto& block : g.uvIndexSets) {
    if (!ReadTriples(r, g.faceCount, block)) return false;
  }
  if (g.material != -1 && !InRange(g.material, materials.size())) return false;
  g.transparent = g.material != -1 && NameMarksAlpha(materials[g.material].texture.first);

  // Every index must name an entry of its list (the renderer trusts them).
  for (std::int32_t f = 0; f < g.faceCount; ++f) {
    for (int c = 0; c < 3; ++c) {
      const std::int32_t vi = g.vertexIndices[f].i[c];
      if (!InRange(vi, mesh.vertices.size())) return false;
      const EmdVertex& v = mesh.vertices[vi];
      if (!InRange(g.normalIndices[f].i[c], v.normals.size())) return false;
      for (std::size_t s = 0; s < v.uvSets.size() && s < 2; ++s) {
        if (s >= g.uvIndexSets.size() || !InRange(g.uvIndexSets[s][f].i[c], v.uvSets[s].size())) {
          return false;
        }
      }
    }
  }
  return true;
}

void UnifyCorners(EmdMesh& mesh) {
  for (EmdFaceGroup& g : mesh.groups) {
    g.cornerIndices.resize(static_cast<std::size_t>(g.faceCount));
    for (std::int32_t f = 0; f < g.faceCount; ++f) {
      for (int c = 0; c < 3; ++c) {
        EmdVertex& v = mesh.vertices[g.vertexIndices[f].i[c]];
        const CornerKey key{g.normalIndices[f].i[c],
                            v.uvSets.size() >= 1 ? g.uvIndexSets[0][f].i[c] : -1,
                            v.uvSets.size() >= 2 ? g.uvIndexSets[1][f].i[c] : -1};
        std::int32_t found = -1;
        for (std::size_t k = 0; k < v.corners.size(); ++k) {
          if (v.corners[k] == key) {
            found = static_cast<std::int32_t>(k);
            break;
          }
        }
        if (found < 0) {
          v.corners.push_back(key);
          found = static_cast<std::int32_t>(v.corners.size() - 1);
        }
        g.cornerIndices[f].i[c] = found;
      }
    }
  }
}
}  // namespace

EmdModel::EmdModel() { Clear(); }

void EmdModel::Clear() {
  rotation = scaleMatrix = world = Identity();
  boneCount = 0;
  hasAnimation = false;
}

HRESULT EmdModel::Load(const char* fileName, const std::uint8_t* data, std::size_t size) {
  Clear();
  std::vector<std::uint8_t> file;
  if (!BytesOrFile(fileName, data, size, file)) {
    std::fputs("Couldn't open the model file.\n", stderr);
    return E_FAIL;
  }

  ByteReader r(data, size);
  std::uint16_t unused;
  if (!r.Tag("emd", kEmdVersion)) return E_FAIL;

  // Parse into locals first, so a refused file leaves the model empty.
  std::uint16_t materialTotal;
  if (!r.U16(materialTotal) || !r.U16(unused)) return E_FAIL;
  std::vector<EmdMaterial> fileMaterials(materialTotal);
  for (EmdMaterial& m : fileMaterials) {
    if (!ReadMaterial(r, m)) return E_FAIL;
  }

  std::int32_t fileBones;
  if (!r.Count(fileBones, 5)) return E_FAIL;
  std::vector<EmdBone> fileBoneList(static_cast<std::size_t>(fileBones));
  for (EmdBone& b : fileBoneList) {
    if (!r.String(b.name, sizeof b.name) || !r.I32(b.parent)) return E_FAIL;
    b.current = Identity();
  }

  std::int32_t fileMeshes;
  if (!r.Count(fileMeshes, 9)) return E_FAIL;
  if (fileMeshes > kMaxMeshes) fileMeshes = kMaxMeshes;  // the rest is not read
  std::vector<EmdMesh> fileMeshList(static_cast<std::size_t>(fileMeshes));
  for (EmdMesh& mesh : fileMeshList) {
    std::int32_t vertexCount, groupCount;
    if (!r.String(mesh.name, sizeof mesh.name) || !r.Count(vertexCount, 24)) return E_FAIL;
    mesh.vertices.resize(static_cast<std::size_t>(vertexCount));
    for (EmdVertex& v : mesh.vertices) {
      if (!ReadVertex(r, v)) return E_FAIL;
      for (const SkinWeight& w : v.weights) {
        if (!InRange(w.bone, fileBoneList.size())) return E_FAIL;
      }
      for (const EmdNormal& n : v.normals) {
        for (const SkinWeight& w : n.weights) {
          if (!InRange(w.bone, fileBoneList.size())) return E_FAIL;
        }
      }
    }
    if (!r.Count(groupCount, 12)) return E_FAIL;
    mesh.groups.resize(static_cast<std::size_t>(groupCount));
    for (EmdFaceGroup& g : mesh.groups) {
      if (!ReadGroup(r, mesh, fileMaterials, g)) return E_FAIL;
    }
    UnifyCorners(mesh);
    std::int32_t total = 0;
    for (const EmdVertex& v : mesh.vertices) total += static_cast<std::int32_t>(v.corners.size());
    if (total > kMaxCorners) return E_FAIL;
  }

  materialCount = materialTotal;
  materials = std::move(fileMaterials);
  boneCount = fileBones;
  bones = std::move(fileBoneList);
  meshes = std::move(fileMeshList);
  meshCount = static_cast<std::int32_t>(meshes.size());
  for (EmdMesh& mesh : meshes) BuildBuffers(mesh);

  ComputeBounds();
  UpdateScaleMatrix();
  UpdateWorldMatrix();
  return S_OK;
}

bool EmdModel::BuildBuffers(EmdMesh& mesh) {
  mesh.vertexBase.resize(mesh.vertices.size());
  mesh.cornerTotal = 0;
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    mesh.vertexBase[i] = mesh.cornerTotal;
    mesh.cornerTotal += static_cast<std::int32_t>(mesh.vertices[i].corners.size());
  }

  mesh.vertexBuffer = -1;
  g_vertexBuffers.CreateVertices(mesh.vertexBuffer, kFvfModelVertex,
                                 static_cast<UINT>(mesh.cornerTotal));
  if (auto* out = static_cast<ModelVertex*>(g_vertexBuffers.LockVertices(mesh.vertexBuffer))) {
    for (const EmdVertex& v : mesh.vertices) {
      for (const CornerKey& key : v.corners) {
        const Vec3 n = v.normals[key.normal].rest;
        const Vec3 side = Cross({0, 1, 1}, n);
        const UvPair t0 = key.uv0 >= 0 ? v.uvSets[0][key.uv0] : UvPair{0, 0};
        const UvPair t1 = key.uv1 >= 0 ? v.uvSets[1][key.uv1] : UvPair{0, 0};
        *out++ = {v.position.x, v.position.y, v.position.z, n.x, n.y, n.z, 0xFFFFFFFFu,
                  t0.u, t0.v, t1.u, t1.v, side.x, side.y, side.z};
      }
    }
    g_vertexBuffers.UnlockVertices(mesh.vertexBuffer);
  }

  for (EmdFaceGroup& g : mesh.groups) {
    g.indexBuffer = g_vertexBuffers.CreateIndices(static_cast<UINT>(3 * g.faceCount));
    auto* out = static_cast<std::uint16_t*>(g_vertexBuffers.LockIndices(g.indexBuffer));
    if (out == nullptr) continue;
    for (std::int32_t f = 0; f < g.faceCount; ++f) {
      for (int c = 0; c < 3; ++c) {
        *out++ = static_cast<std::uint16_t>(mesh.vertexBase[g.vertexIndices[f].i[c]] +
                                            g.cornerIndices[f].i[c]);
      }
    }
    g_vertexBuffers.UnlockIndices(g.indexBuffer);
  }
  return true;
}
