#pragma once
// Solid slabs from flat outlines: the outline lies in the model's xz plane, the slab is
// `thickness` thick along y and centred on y = 0 (top face normal +y, bottom -y). Side
// normals are smoothed across outline corners flatter than `smoothDegrees` and kept sharp
// at the others.
#include <functional>
#include <vector>

#include "world/geometry.h"
#include "world/mesh_builder.h"

namespace mediagen::world {

// Texture coordinates of a point of the top or bottom face, from its (x, z).
using PlanarUv = std::function<Vec2f(float x, float z)>;

struct SlabStyle {
  float thickness = 1;
  float smoothDegrees = 35;
  float sideUvScale = 0.05f;  // u per unit of outline length on the sides
};

// Contours are (x, z) points; any orientation and nesting (holes are found by nesting).
void AddSlab(MeshBuilder& mesh, int group, const std::vector<std::vector<Vec2f>>& contours, const SlabStyle& style,
             const PlanarUv& uv);

// A triangle whose winding is chosen so that its front face looks along `outward`.
void AddFacing(MeshBuilder& mesh, int group, Corner a, Corner b, Corner c, Vec3f outward);

}  // namespace mediagen::world

namespace mediagen::world {

// A solid of revolution about the y axis: `profile` lists (radius, y) from bottom to top;
// a first or last point with radius 0 closes that end, otherwise a flat cap does. u runs
// around (0..1), v down the profile (0 at the top).
void AddLathe(MeshBuilder& mesh, int group, const std::vector<Vec2f>& profile, int segments, float smoothDegrees = 40);

// An axis-aligned box with one flat normal per face; uv = face coordinates / uvUnit.
void AddBox(MeshBuilder& mesh, int group, Vec3f min, Vec3f max, float uvUnit);

}  // namespace mediagen::world
