#include "formats/emd_writer.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <tuple>

namespace mediagen::formats {
namespace {

[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
  throw std::invalid_argument("EMD " + where + ": " + what);
}

void CheckMesh(const EmdFile& file, const EmdMeshRecord& mesh) {
  const std::string where = "mesh '" + mesh.name + "'";
  if (mesh.name.size() > kEmdNameLimit) Refuse(where, "name too long");
  for (const EmdVertexRecord& v : mesh.vertices) {
    for (const EmdNormalRecord& n : v.normals)
      if (n.weights.size() != v.weights.size()) Refuse(where, "normal weight count differs from the vertex's");
    for (const EmdSkinWeight& w : v.weights)
      if (w.bone < 0 || static_cast<std::size_t>(w.bone) >= file.bones.size()) Refuse(where, "skin weight bone out of range");
  }
  // The reader gives every distinct (normal, uv0, uv1) of a vertex its own buffer entry.
  std::set<std::tuple<std::int32_t, std::int32_t, std::int32_t, std::int32_t>> corners;
  for (const EmdFaceGroupRecord& g : mesh.groups) {
    if (g.material < -1 || (g.material >= 0 && static_cast<std::size_t>(g.material) >= file.materials.size()))
      Refuse(where, "material index out of range");
    const std::size_t faces = g.vertexIndices.size();
    if (g.normalIndices.size() != faces) Refuse(where, "normal index block size differs from the face count");
    for (const auto& block : g.uvIndexSets)
      if (block.size() != faces) Refuse(where, "uv index block size differs from the face count");
    for (std::size_t f = 0; f < faces; ++f) {
      for (int c = 0; c < 3; ++c) {
        const std::int32_t vi = g.vertexIndices[f][c];
        if (vi < 0 || static_cast<std::size_t>(vi) >= mesh.vertices.size()) Refuse(where, "vertex index out of range");
        const EmdVertexRecord& v = mesh.vertices[static_cast<std::size_t>(vi)];
        const std::int32_t ni = g.normalIndices[f][c];
        if (ni < 0 || static_cast<std::size_t>(ni) >= v.normals.size()) Refuse(where, "normal index out of range");
        if (g.uvIndexSets.size() < std::min<std::size_t>(v.uvSets.size(), 2)) Refuse(where, "uv index blocks missing");
        std::int32_t t[2] = {-1, -1};
        for (std::size_t k = 0; k < g.uvIndexSets.size() && k < v.uvSets.size(); ++k) {
          const std::int32_t ti = g.uvIndexSets[k][f][c];
          if (ti < 0 || static_cast<std::size_t>(ti) >= v.uvSets[k].size()) Refuse(where, "uv index out of range");
          if (k < 2) t[k] = ti;
        }
        corners.insert({vi, ni, t[0], t[1]});
      }
    }
  }
  // 16-bit index buffers.
  if (corners.size() > 65536) Refuse(where, "more than 65536 buffer entries");
}

void WriteWeights(ByteWriter& w, const std::vector<EmdSkinWeight>& weights) {
  for (const EmdSkinWeight& s : weights) {
    w.I32(s.bone);
    w.F32(s.weight);
    w.Vec(s.vector);
  }
}

void WriteTriangles(ByteWriter& w, const std::vector<EmdTriangle>& tris) {
  for (const EmdTriangle& t : tris)
    for (std::int32_t i : t) w.I32(i);
}

}  // namespace

std::vector<std::uint8_t> WriteEmd(const EmdFile& file) {
  if (file.materials.size() > 0xFFFF) Refuse("file", "too many materials");
  for (const EmdMaterialRecord& m : file.materials)
    if (m.textureName.size() > kEmdTextureNameLimit || m.secondTextureName.size() > kEmdTextureNameLimit)
      Refuse("material '" + m.textureName + "'", "texture name too long");
  for (const EmdBoneRecord& b : file.bones)
    if (b.name.size() > kEmdNameLimit) Refuse("bone '" + b.name + "'", "name too long");
  if (file.meshes.size() > 9950) Refuse("file", "more than 9950 meshes");
  for (const EmdMeshRecord& mesh : file.meshes) CheckMesh(file, mesh);

  ByteWriter w;
  w.Str("emd");
  w.U16(0x0300);
  w.U16(static_cast<std::uint16_t>(file.materials.size()));
  w.U16(0);
  for (const EmdMaterialRecord& m : file.materials) {
    w.Vec(m.ambient);
    w.Vec(m.diffuse);
    w.Vec(m.specular);
    w.F32(m.power);
    w.I32(m.wrapU);
    w.I32(m.wrapV);
    w.Str(m.textureName);
    w.Str(m.secondTextureName);
  }
  w.I32(static_cast<std::int32_t>(file.bones.size()));
  for (const EmdBoneRecord& b : file.bones) {
    w.Str(b.name);
    w.I32(b.parent);
  }
  w.I32(static_cast<std::int32_t>(file.meshes.size()));
  for (const EmdMeshRecord& mesh : file.meshes) {
    w.Str(mesh.name);
    w.I32(static_cast<std::int32_t>(mesh.vertices.size()));
    for (const EmdVertexRecord& v : mesh.vertices) {
      w.Vec(v.position);
      w.I32(static_cast<std::int32_t>(v.weights.size()));
      WriteWeights(w, v.weights);
      w.I32(static_cast<std::int32_t>(v.normals.size()));
      for (const EmdNormalRecord& n : v.normals) {
        w.Vec(n.normal);
        WriteWeights(w, n.weights);
      }
      w.I32(static_cast<std::int32_t>(v.uvSets.size()));
      for (const auto& set : v.uvSets) {
        w.I32(static_cast<std::int32_t>(set.size()));
        for (const EmdUv& uv : set) {
          w.F32(uv.u);
          w.F32(uv.v);
        }
      }
    }
    w.I32(static_cast<std::int32_t>(mesh.groups.size()));
    for (const EmdFaceGroupRecord& g : mesh.groups) {
      w.I32(g.material);
      w.I32(static_cast<std::int32_t>(g.vertexIndices.size()));
      WriteTriangles(w, g.vertexIndices);
      WriteTriangles(w, g.normalIndices);
      w.I32(static_cast<std::int32_t>(g.uvIndexSets.size()));
      for (const auto& block : g.uvIndexSets) WriteTriangles(w, block);
    }
  }
  return std::move(w.bytes);
}

}  // namespace mediagen::formats
