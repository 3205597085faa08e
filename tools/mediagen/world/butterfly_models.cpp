// Butterflies: two skinned wings on a three-bone skeleton, and their flapping animation.
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "world/extrusion.h"
#include "world/geometry.h"
#include "world/materials.h"
#include "world/models.h"

namespace mediagen::world {
namespace {

// The body runs along x (head at +x); the hinge of both wings lies on the x axis at this
// height above the model origin, and the wings spread along +z (Bone02) and -z (Bone03).
constexpr float kHingeY = 0.0f;
constexpr float kBodyHalfLength = 1.6f;
constexpr float kWingThickness = 0.04f;
// Wing angles (degrees above the horizontal) at the six keys; the first and last agree so
// the loop closes. Rest pose (the file's positions) is key 0.
constexpr float kWingAngles[6] = {55, -20, 50, -25, 10, 55};
constexpr float kBob[6] = {0.0f, 0.6f, 0.1f, 0.9f, 0.5f, 0.0f};
constexpr int kKeyTimes[6] = {0, 100, 200, 300, 400, 466};

// The quaternion that lifts a wing by `degrees`: the +z wing turns about -x, the -z wing
// about +x (in the row-vector rotation a positive angle about +x lowers +z).
Quat WingLift(int side, float degrees) { return AxisAngle({side > 0 ? -1.0f : 1.0f, 0, 0}, degrees); }

formats::EmdMeshRecord Wing(const char* name, int bone, int side) {
  // Bone space: the wing lies flat, hinge on the x axis, spreading along side * z.
  const Mat4 rest = RotationOf(WingLift(side, kWingAngles[0]));
  const float s = static_cast<float>(side);
  const float x0 = -kBodyHalfLength, x1 = kBodyHalfLength;
  const float z0 = 0, z1 = s * kButterflyHalfSpan;
  const float h = kWingThickness * 0.5f;
  formats::EmdMeshRecord mesh;
  mesh.name = name;
  // Eight corners of a thin slab; each carries the three normals of the faces that meet there.
  for (int i = 0; i < 8; ++i) {
    const Vec3f local{(i & 1) ? x1 : x0, (i & 2) ? h : -h, (i & 4) ? z1 : z0};
    formats::EmdVertexRecord v;
    // The pose of key 0: the bone's rotation, then its key position.
    v.position = TransformPoint(local, rest) + Vec3f{0, kHingeY + kBob[0], 0};
    v.weights.push_back({bone, 1.0f, local});
    const Vec3f faceNormals[3] = {{(i & 1) ? 1.0f : -1.0f, 0, 0}, {0, (i & 2) ? 1.0f : -1.0f, 0}, {0, 0, ((i & 4) ? 1.0f : -1.0f) * s}};
    for (const Vec3f& n : faceNormals) v.normals.push_back({TransformDirection(n, rest), {{bone, 1.0f, n}}});
    // Texture: head (+x) at the top, this wing's half of the picture across z.
    const float u = 0.5f + ((i & 4) ? 0.5f : 0.0f) * s;
    const float tv = (i & 1) ? 0.0f : 1.0f;
    v.uvSets.push_back({{u, tv}});
    mesh.vertices.push_back(std::move(v));
  }
  formats::EmdFaceGroupRecord g;
  g.material = 0;
  g.uvIndexSets.resize(1);
  // Faces by their corner bits: fixed bit and value, normal slot 0/1/2 for x/y/z faces.
  struct Face {
    int quad[4];
    int normalSlot;
    Vec3f outward;
  };
  const Face faces[6] = {{{0, 2, 6, 4}, 0, {-1, 0, 0}}, {{1, 3, 7, 5}, 0, {1, 0, 0}}, {{0, 1, 5, 4}, 1, {0, -1, 0}},
                         {{2, 3, 7, 6}, 1, {0, 1, 0}},  {{0, 1, 3, 2}, 2, {0, 0, -s}}, {{4, 5, 7, 6}, 2, {0, 0, s}}};
  for (const Face& f : faces) {
    for (const auto& tri : {std::array<int, 3>{f.quad[0], f.quad[1], f.quad[2]}, std::array<int, 3>{f.quad[0], f.quad[2], f.quad[3]}}) {
      std::array<int, 3> t = tri;
      const Vec3f a = mesh.vertices[static_cast<std::size_t>(t[0])].weights[0].vector;
      const Vec3f b = mesh.vertices[static_cast<std::size_t>(t[1])].weights[0].vector;
      const Vec3f c = mesh.vertices[static_cast<std::size_t>(t[2])].weights[0].vector;
      if (Dot(Cross(b - a, c - a), f.outward) < 0) std::swap(t[1], t[2]);
      g.vertexIndices.push_back({t[0], t[1], t[2]});
      g.normalIndices.push_back({f.normalSlot, f.normalSlot, f.normalSlot});
      g.uvIndexSets[0].push_back({0, 0, 0});
    }
  }
  mesh.groups.push_back(std::move(g));
  return mesh;
}

}  // namespace

std::string ButterflyTexture(int variant) { return "butterfly" + std::to_string(variant) + ".tga"; }

formats::EmdFile ButterflyModel(int variant) {
  formats::EmdFile file;
  formats::EmdMaterialRecord m = TexturedMaterial(ButterflyTexture(variant), 0.8f, 0.2f);
  file.materials.push_back(m);
  file.bones = {{"Bone01", -1}, {"Bone02", 0}, {"Bone03", 0}};
  file.meshes.push_back(Wing("Box01", 1, 1));
  file.meshes.push_back(Wing("Box02", 2, -1));
  return file;
}

formats::EsaFile ButterflyAnimation() {
  formats::EsaFile esa;
  esa.animationLength = kKeyTimes[5];
  esa.keyInterval = 100;
  for (int bone = 0; bone < 3; ++bone) {
    formats::EsaBoneTrack track;
    for (int k = 0; k < 6; ++k) {
      // Every bone bobs together; the wings turn about the hinge.
      track.positions.push_back({kKeyTimes[k], {0, kHingeY + kBob[k], 0}});
      const Quat q = bone == 0 ? Quat{} : WingLift(bone == 1 ? 1 : -1, kWingAngles[k]);
      track.rotations.push_back({kKeyTimes[k], q.x, q.y, q.z, q.w});
    }
    esa.bones.push_back(std::move(track));
  }
  return esa;
}

}  // namespace mediagen::world
