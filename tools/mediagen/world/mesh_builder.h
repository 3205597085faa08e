#pragma once
// Builds one EMD mesh from triangles with per-corner normals and texture coordinates.
//
// Positions are shared between triangles when they are bit-identical; each vertex keeps the
// distinct normals and uvs its corners use, so the loader's corner unification splits a
// position only where a normal or uv really changes (sharp edges, uv seams).
//
// Usage: MeshBuilder b("Text01"); int g = b.AddGroup(material);
//        b.AddTriangle(g, {p0, n0, uv0}, {p1, n1, uv1}, {p2, n2, uv2}); then b.Build().
// Winding: the triangle's front face is the side that (p1 - p0) x (p2 - p0) points to, the face
// the scene's default culling keeps. Every triangle carries one uv set when withUv is true.
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "formats/emd_writer.h"
#include "world/geometry.h"

namespace mediagen::world {

struct Corner {
  Vec3f position;
  Vec3f normal;
  float u = 0, v = 0;
};

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name, bool withUv = true) : name_(std::move(name)), withUv_(withUv) {}

  int AddGroup(int material);
  void AddTriangle(int group, const Corner& a, const Corner& b, const Corner& c);
  // A quad a-b-c-d as two triangles (a, b, c) and (a, c, d).
  void AddQuad(int group, const Corner& a, const Corner& b, const Corner& c, const Corner& d);

  formats::EmdMeshRecord Build() const;

 private:
  struct VertexData {
    Vec3f position;
    std::vector<Vec3f> normals;
    std::vector<formats::EmdUv> uvs;
  };
  int VertexOf(Vec3f p);
  static int IndexIn(std::vector<Vec3f>& list, Vec3f n);
  static int IndexIn(std::vector<formats::EmdUv>& list, formats::EmdUv uv);

  std::string name_;
  bool withUv_;
  std::vector<VertexData> vertices_;
  std::map<std::tuple<float, float, float>, int> byPosition_;
  std::vector<formats::EmdFaceGroupRecord> groups_;
};

}  // namespace mediagen::world
