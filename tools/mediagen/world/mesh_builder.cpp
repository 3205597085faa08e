#include "world/mesh_builder.h"

#include <stdexcept>

namespace mediagen::world {

int MeshBuilder::AddGroup(int material) {
  formats::EmdFaceGroupRecord g;
  g.material = material;
  if (withUv_) g.uvIndexSets.resize(1);
  groups_.push_back(std::move(g));
  return static_cast<int>(groups_.size()) - 1;
}

int MeshBuilder::VertexOf(Vec3f p) {
  // -0 and +0 are one position.
  if (p.x == 0) p.x = 0;
  if (p.y == 0) p.y = 0;
  if (p.z == 0) p.z = 0;
  auto [it, fresh] = byPosition_.try_emplace({p.x, p.y, p.z}, static_cast<int>(vertices_.size()));
  if (fresh) vertices_.push_back({p, {}, {}});
  return it->second;
}

int MeshBuilder::IndexIn(std::vector<Vec3f>& list, Vec3f n) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].x == n.x && list[i].y == n.y && list[i].z == n.z) return static_cast<int>(i);
  list.push_back(n);
  return static_cast<int>(list.size()) - 1;
}

int MeshBuilder::IndexIn(std::vector<formats::EmdUv>& list, formats::EmdUv uv) {
  for (std::size_t i = 0; i < list.size(); ++i)
    if (list[i].u == uv.u && list[i].v == uv.v) return static_cast<int>(i);
  list.push_back(uv);
  return static_cast<int>(list.size()) - 1;
}

void MeshBuilder::AddTriangle(int group, const Corner& a, const Corner& b, const Corner& c) {
  if (group < 0 || static_cast<std::size_t>(group) >= groups_.size()) throw std::logic_error("MeshBuilder: no such group");
  formats::EmdFaceGroupRecord& g = groups_[static_cast<std::size_t>(group)];
  formats::EmdTriangle vi{}, ni{}, ti{};
  const Corner* corners[3] = {&a, &b, &c};
  for (int k = 0; k < 3; ++k) {
    const int v = VertexOf(corners[k]->position);
    vi[k] = v;
    ni[k] = IndexIn(vertices_[static_cast<std::size_t>(v)].normals, Normalize(corners[k]->normal));
    if (withUv_) ti[k] = IndexIn(vertices_[static_cast<std::size_t>(v)].uvs, {corners[k]->u, corners[k]->v});
  }
  g.vertexIndices.push_back(vi);
  g.normalIndices.push_back(ni);
  if (withUv_) g.uvIndexSets[0].push_back(ti);
}

void MeshBuilder::AddQuad(int group, const Corner& a, const Corner& b, const Corner& c, const Corner& d) {
  AddTriangle(group, a, b, c);
  AddTriangle(group, a, c, d);
}

formats::EmdMeshRecord MeshBuilder::Build() const {
  formats::EmdMeshRecord mesh;
  mesh.name = name_;
  for (const VertexData& v : vertices_) {
    formats::EmdVertexRecord rec;
    rec.position = v.position;
    for (const Vec3f& n : v.normals) rec.normals.push_back({n, {}});
    if (withUv_) rec.uvSets.push_back(v.uvs);
    mesh.vertices.push_back(std::move(rec));
  }
  for (const formats::EmdFaceGroupRecord& g : groups_)
    if (!g.vertexIndices.empty()) mesh.groups.push_back(g);
  return mesh;
}

}  // namespace mediagen::world
