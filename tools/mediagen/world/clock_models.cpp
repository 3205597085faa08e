// The clock's hands, rod and dial.
#include <algorithm>
#include <cmath>

#include "world/extrusion.h"
#include "world/materials.h"
#include "world/models.h"
#include "world/scene_layout.h"

namespace mediagen::world {
namespace {

struct HandShape {
  float reach;      // pointer length from the pivot (towards -z)
  float thickness;  // y extent
  float hub;        // radius of the boss round the pivot
  // Half widths of the pointer at fractions of the reach from the pivot (0) to the tip (1).
  std::vector<Vec2f> blade;  // (fraction, half width)
  float tailHalfWidth;       // the slim counter-arm (towards +z)
  float weightRadius;        // the disc that ends the counter-arm at exactly the reach
};

HandShape ShapeOf(HandKind kind) {
  switch (kind) {
    case HandKind::Second:
      return {layout::kSecondHandReach, layout::kSecondHandThickness, 2.2f,
              {{0, 0.8f}, {0.82f, 0.55f}, {0.86f, 1.6f}, {1, 0}}, 0.45f, 2.0f};
    case HandKind::Minute:
      return {layout::kMinuteHandReach, layout::kMinuteHandThickness, 3.4f,
              {{0, 1.4f}, {0.15f, 1.2f}, {0.55f, 3.2f}, {0.8f, 1.1f}, {0.88f, 2.0f}, {1, 0}}, 0.6f, 2.6f};
    case HandKind::Hour:
    default:
      return {layout::kHourHandReach, layout::kHourHandThickness, 4.2f,
              {{0, 1.8f}, {0.2f, 1.6f}, {0.6f, 4.6f}, {0.82f, 1.4f}, {0.9f, 2.6f}, {1, 0}}, 0.8f, 3.2f};
  }
}

float Interpolate(const std::vector<Vec2f>& keys, float f) {
  for (std::size_t i = 0; i + 1 < keys.size(); ++i)
    if (f <= keys[i + 1].x) {
      const float t = (f - keys[i].x) / (keys[i + 1].x - keys[i].x);
      return keys[i].y + (keys[i + 1].y - keys[i].y) * t;
    }
  return keys.back().y;
}

float Disc(float r, float centre, float z) {
  const float d = z - centre;
  return std::fabs(d) < r ? std::sqrt(r * r - d * d) : 0.0f;
}

// Half width of the hand's silhouette at z: the union of pointer, boss, counter-arm and
// counterweight, all centred on the axis x = 0.
float HalfWidth(const HandShape& h, float z) {
  float w = Disc(h.hub, 0, z);
  if (z <= 0) w = std::max(w, Interpolate(h.blade, -z / h.reach));
  if (z >= 0) {
    w = std::max(w, z <= h.reach - h.weightRadius ? h.tailHalfWidth : 0.0f);
    w = std::max(w, Disc(h.weightRadius, h.reach - h.weightRadius, z));
  }
  return w;
}

}  // namespace

formats::EmdFile HandModel(HandKind kind) {
  const HandShape h = ShapeOf(kind);
  // Sample the silhouette along the axis; the counterweight makes the box symmetric about the
  // pivot, so the scene's box centring turns the hand about its pivot.
  std::vector<float> zs;
  const int steps = 240;
  for (int i = 0; i <= steps; ++i) zs.push_back(-h.reach + 2 * h.reach * static_cast<float>(i) / steps);
  std::vector<Vec2f> right, left;
  for (float z : zs) {
    const float w = HalfWidth(h, z);
    if (w <= 0) continue;
    right.push_back({w, z});
    left.push_back({-w, z});
  }
  std::vector<Vec2f> outline;
  outline.push_back({0, -h.reach});
  outline.insert(outline.end(), right.begin(), right.end());
  outline.push_back({0, h.reach});
  outline.insert(outline.end(), left.rbegin(), left.rend());
  // Drop points in the middle of straight runs.
  std::vector<Vec2f> clean;
  for (std::size_t i = 0; i < outline.size(); ++i) {
    const Vec2f a = outline[(i + outline.size() - 1) % outline.size()], b = outline[i], c = outline[(i + 1) % outline.size()];
    if (std::fabs(Cross2(b - a, c - b)) > 1e-5f) clean.push_back(b);
  }
  float maxW = 0;
  for (const Vec2f& p : clean) maxW = std::max(maxW, p.x);

  formats::EmdFile file;
  file.materials.push_back(TexturedMaterial(kHandTexture, 0.6f, 0.8f));
  MeshBuilder mesh("Arrow01");
  const int group = mesh.AddGroup(0);
  AddSlab(mesh, group, {clean}, {h.thickness, 40.0f, 0.1f}, [&](float x, float z) {
    return Vec2f{0.5f + x / (2 * maxW), (z + h.reach) / (2 * h.reach)};
  });
  file.meshes.push_back(mesh.Build());
  return file;
}

formats::EmdFile RodModel() {
  // A slim shaft rising through the hands, a collar over the boss and a finial on top; the
  // whole is exactly the fitted height, centred on y = 0.
  const float half = layout::kRodHeight * 0.5f;
  const std::vector<Vec2f> profile{{1.1f, -half},        {1.1f, half - 5.2f}, {2.6f, half - 4.9f}, {2.8f, half - 4.2f},
                                   {2.0f, half - 3.8f},  {1.2f, half - 3.2f}, {1.6f, half - 2.4f}, {1.7f, half - 1.6f},
                                   {1.3f, half - 0.9f},  {0.7f, half - 0.35f}, {0.0f, half}};
  formats::EmdFile file;
  file.materials.push_back(TexturedMaterial(kRodTexture, 0.6f, 0.9f));
  MeshBuilder mesh("Rod01");
  AddLathe(mesh, mesh.AddGroup(0), profile, 24);
  file.meshes.push_back(mesh.Build());
  return file;
}

formats::EmdFile DialModel() {
  // Flat on the face: model z is the distance along the face from the dial centre. The object
  // map tilts it onto the slope.
  auto circle = [](float radius, float cz, int segments) {
    std::vector<Vec2f> c;
    for (int i = 0; i < segments; ++i) {
      const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(segments);
      c.push_back({radius * std::cos(a), cz + radius * std::sin(a)});
    }
    return c;
  };
  formats::EmdFile file;
  file.materials.push_back(TexturedMaterial(kDialStoneTexture, 0.7f, 0.1f));
  file.materials.push_back(TexturedMaterial(kDialMedallionTexture, 0.7f, 0.6f));
  MeshBuilder rim("Rim01");
  AddSlab(rim, rim.AddGroup(0), {circle(layout::kDialRimOuter, 0, 160), circle(layout::kDialRimInner, 0, 160)},
          {layout::kDialThickness, 10.0f, 0.08f}, [](float x, float z) { return Vec2f{x / 12.0f, z / 12.0f}; });
  file.meshes.push_back(rim.Build());

  const float pivotS = layout::FaceS(layout::kPivotZ);
  MeshBuilder medallion("Medallion01");
  const float r = layout::kMedallionRadius;
  AddSlab(medallion, medallion.AddGroup(1), {circle(r, pivotS, 48)}, {layout::kDialThickness, 10.0f, 0.05f},
          // Upright for the viewer: u grows towards -x, v towards +z (down the face).
          [&](float x, float z) { return Vec2f{0.5f - x / (2 * r), 0.5f + (z - pivotS) / (2 * r)}; });
  file.meshes.push_back(medallion.Build());
  return file;
}

}  // namespace mediagen::world
