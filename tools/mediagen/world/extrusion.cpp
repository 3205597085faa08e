#include "world/extrusion.h"

#include <cmath>

#include "world/polygon_triangulator.h"

namespace mediagen::world {

void AddFacing(MeshBuilder& mesh, int group, Corner a, Corner b, Corner c, Vec3f outward) {
  if (Dot(Cross(b.position - a.position, c.position - a.position), outward) < 0)
    mesh.AddTriangle(group, a, c, b);
  else
    mesh.AddTriangle(group, a, b, c);
}

void AddSlab(MeshBuilder& mesh, int group, const std::vector<std::vector<Vec2f>>& contours, const SlabStyle& style,
             const PlanarUv& uv) {
  const float top = style.thickness * 0.5f, bottom = -style.thickness * 0.5f;
  const Triangulation tri = TriangulateContours(contours);
  for (const auto& t : tri.triangles) {
    Corner up[3], down[3];
    for (int k = 0; k < 3; ++k) {
      const Vec2f p = tri.points[static_cast<std::size_t>(t[k])];
      const Vec2f st = uv(p.x, p.y);
      up[k] = {{p.x, top, p.y}, {0, 1, 0}, st.x, st.y};
      down[k] = {{p.x, bottom, p.y}, {0, -1, 0}, st.x, st.y};
    }
    AddFacing(mesh, group, up[0], up[1], up[2], {0, 1, 0});
    AddFacing(mesh, group, down[0], down[1], down[2], {0, -1, 0});
  }
  const float smoothCos = std::cos(Radians(style.smoothDegrees));
  for (const auto& c : OrientContours(contours)) {
    const std::size_t n = c.size();
    // Outward normal of edge i (from point i to point i + 1): right of the direction in (x, z)
    // for a counter-clockwise outline, which is also out of the solid for a clockwise hole.
    std::vector<Vec3f> edgeNormal(n);
    for (std::size_t i = 0; i < n; ++i) {
      const Vec2f d = c[(i + 1) % n] - c[i];
      edgeNormal[i] = Normalize({d.y, 0, -d.x});
    }
    float run = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t j = (i + 1) % n;
      const Vec3f prev = edgeNormal[(i + n - 1) % n], mine = edgeNormal[i], next = edgeNormal[j];
      const Vec3f n0 = Dot(prev, mine) >= smoothCos ? Normalize(prev + mine) : mine;
      const Vec3f n1 = Dot(mine, next) >= smoothCos ? Normalize(mine + next) : mine;
      const float len = Length(Vec3f{c[j].x - c[i].x, 0, c[j].y - c[i].y});
      const float u0 = run * style.sideUvScale, u1 = (run + len) * style.sideUvScale;
      run += len;
      const Corner a{{c[i].x, top, c[i].y}, n0, u0, 0};
      const Corner b{{c[i].x, bottom, c[i].y}, n0, u0, 1};
      const Corner d{{c[j].x, bottom, c[j].y}, n1, u1, 1};
      const Corner e{{c[j].x, top, c[j].y}, n1, u1, 0};
      AddFacing(mesh, group, a, b, d, mine);
      AddFacing(mesh, group, a, d, e, mine);
    }
  }
}

}  // namespace mediagen::world

namespace mediagen::world {

void AddLathe(MeshBuilder& mesh, int group, const std::vector<Vec2f>& profile, int segments, float smoothDegrees) {
  const std::size_t n = profile.size();
  if (n < 2) return;
  float total = 0;
  std::vector<float> along(n, 0);
  for (std::size_t i = 1; i < n; ++i) {
    total += Length(Vec3f{profile[i].x - profile[i - 1].x, profile[i].y - profile[i - 1].y, 0});
    along[i] = total;
  }
  // Outward 2D normal (radial, up) of each profile edge; the profile climbs, so it is the
  // edge direction turned clockwise.
  std::vector<Vec2f> edgeN(n - 1);
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec2f d = profile[i + 1] - profile[i];
    const float len = std::sqrt(d.x * d.x + d.y * d.y);
    edgeN[i] = len > 0 ? Vec2f{d.y / len, -d.x / len} : Vec2f{1, 0};
  }
  const float smoothCos = std::cos(Radians(smoothDegrees));
  auto around = [&](Vec2f rn, float angle) { return Vec3f{rn.x * std::cos(angle), rn.y, rn.x * std::sin(angle)}; };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    const Vec2f mine = edgeN[i];
    Vec2f n0 = mine, n1 = mine;
    if (i > 0 && edgeN[i - 1].x * mine.x + edgeN[i - 1].y * mine.y >= smoothCos) n0 = edgeN[i - 1] + mine;
    if (i + 2 < n && edgeN[i + 1].x * mine.x + edgeN[i + 1].y * mine.y >= smoothCos) n1 = edgeN[i + 1] + mine;
    for (int s = 0; s < segments; ++s) {
      const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      const float u0 = static_cast<float>(s) / static_cast<float>(segments), u1 = static_cast<float>(s + 1) / static_cast<float>(segments);
      const float v0 = 1 - along[i] / total, v1 = 1 - along[i + 1] / total;
      const Vec2f p = profile[i], q = profile[i + 1];
      const Corner a{{p.x * std::cos(a0), p.y, p.x * std::sin(a0)}, around(n0, a0), u0, v0};
      const Corner b{{p.x * std::cos(a1), p.y, p.x * std::sin(a1)}, around(n0, a1), u1, v0};
      const Corner c{{q.x * std::cos(a1), q.y, q.x * std::sin(a1)}, around(n1, a1), u1, v1};
      const Corner d{{q.x * std::cos(a0), q.y, q.x * std::sin(a0)}, around(n1, a0), u0, v1};
      const Vec3f out = around(mine, (a0 + a1) * 0.5f);
      if (p.x > 0) AddFacing(mesh, group, a, b, c, out);  // closes on the apex when q.x is 0
      if (q.x > 0) AddFacing(mesh, group, a, c, d, out);
    }
  }
  // Flat caps where the profile does not close on the axis.
  auto cap = [&](Vec2f p, float ny) {
    if (p.x <= 0) return;
    const Corner centre{{0, p.y, 0}, {0, ny, 0}, 0.5f, 0.5f};
    for (int s = 0; s < segments; ++s) {
      const float a0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(segments);
      const float a1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(segments);
      const Corner a{{p.x * std::cos(a0), p.y, p.x * std::sin(a0)}, {0, ny, 0}, 0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0)};
      const Corner b{{p.x * std::cos(a1), p.y, p.x * std::sin(a1)}, {0, ny, 0}, 0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1)};
      AddFacing(mesh, group, centre, a, b, {0, ny, 0});
    }
  };
  cap(profile.front(), -1);
  cap(profile.back(), 1);
}

void AddBox(MeshBuilder& mesh, int group, Vec3f lo, Vec3f hi, float uvUnit) {
  struct Face {
    Vec3f normal;
    int uAxis, vAxis;
  };
  const Face faces[6] = {{{1, 0, 0}, 2, 1}, {{-1, 0, 0}, 2, 1}, {{0, 1, 0}, 0, 2}, {{0, -1, 0}, 0, 2}, {{0, 0, 1}, 0, 1}, {{0, 0, -1}, 0, 1}};
  auto comp = [](Vec3f v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; };
  for (const Face& f : faces) {
    Corner c[4];
    for (int k = 0; k < 4; ++k) {
      Vec3f p{};
      const bool hiU = k == 1 || k == 2, hiV = k >= 2;
      const int fixedAxis = f.normal.x != 0 ? 0 : f.normal.y != 0 ? 1 : 2;
      const float fixedVal = comp(f.normal, fixedAxis) > 0 ? comp(hi, fixedAxis) : comp(lo, fixedAxis);
      float vals[3] = {0, 0, 0};
      vals[fixedAxis] = fixedVal;
      vals[f.uAxis] = hiU ? comp(hi, f.uAxis) : comp(lo, f.uAxis);
      vals[f.vAxis] = hiV ? comp(hi, f.vAxis) : comp(lo, f.vAxis);
      p = {vals[0], vals[1], vals[2]};
      // v runs downwards in the image: the top of a wall is v = 0.
      const float v = f.vAxis == 1 ? -vals[1] / uvUnit : vals[f.vAxis] / uvUnit;
      c[k] = {p, f.normal, vals[f.uAxis] / uvUnit, v};
    }
    AddFacing(mesh, group, c[0], c[1], c[2], f.normal);
    AddFacing(mesh, group, c[0], c[2], c[3], f.normal);
  }
}

}  // namespace mediagen::world
