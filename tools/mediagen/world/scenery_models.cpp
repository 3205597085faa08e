// The cottage and the clipped hedge cube of the garden.
#include "world/extrusion.h"
#include "world/materials.h"
#include "world/models.h"

namespace mediagen::world {

formats::EmdFile HouseModel() {
  // A cottage 16 x 12 with walls 8 high and a gable roof along x; the door faces +z.
  const float hx = 8, hz = 6, wall = 8, ridge = 14, eave = 0.9f;
  formats::EmdFile file;
  file.materials.push_back(TexturedMaterial(kHouseWallTexture, 0.75f, 0.1f));
  file.materials.push_back(TexturedMaterial(kHouseRoofTexture, 0.7f, 0.15f));
  file.materials.push_back(TexturedMaterial(kHouseDoorTexture, 0.7f, 0.2f));
  file.materials.push_back(TexturedMaterial(kHouseWindowTexture, 0.7f, 0.6f));
  const float y0 = -ridge * 0.5f;  // box centred on y = 0

  MeshBuilder walls("Walls01");
  const int gw = walls.AddGroup(0);
  AddBox(walls, gw, {-hx, y0, -hz}, {hx, y0 + wall, hz}, 4.0f);
  // Gable ends above the walls.
  for (float side : {-1.0f, 1.0f}) {
    const Corner a{{side * hx, y0 + wall, -hz}, {side, 0, 0}, -hz / 4, -wall / 4};
    const Corner b{{side * hx, y0 + wall, hz}, {side, 0, 0}, hz / 4, -wall / 4};
    const Corner c{{side * hx, y0 + ridge - 0.6f, 0}, {side, 0, 0}, 0, -(ridge - 0.6f) / 4};
    AddFacing(walls, gw, a, b, c, {side, 0, 0});
  }
  // A chimney through the roof.
  AddBox(walls, gw, {-5.5f, y0 + wall + 1.5f, -3.2f}, {-3.7f, y0 + ridge - 0.2f, -1.4f}, 4.0f);
  file.meshes.push_back(walls.Build());

  MeshBuilder roof("Roof01");
  const int gr = roof.AddGroup(1);
  const float rx = hx + eave, rz = hz + eave;
  const float dropPerUnit = (ridge - wall) / hz;
  const float eaveY = y0 + wall - eave * dropPerUnit;
  const float slopeLen = std::sqrt(rz * rz + (ridge - eaveY + y0) * (ridge - eaveY + y0));
  for (float side : {-1.0f, 1.0f}) {
    const Vec3f n = Normalize({0, rz, side * (ridge - (eaveY - y0))});
    const Corner a{{-rx, eaveY, side * rz}, n, -rx / 3, slopeLen / 3};
    const Corner b{{rx, eaveY, side * rz}, n, rx / 3, slopeLen / 3};
    const Corner c{{rx, y0 + ridge, 0}, n, rx / 3, 0};
    const Corner d{{-rx, y0 + ridge, 0}, n, -rx / 3, 0};
    AddFacing(roof, gr, a, b, c, n);
    AddFacing(roof, gr, a, c, d, n);
    // The underside of the eaves, seen from below.
    const Vec3f under = n * -1.0f;
    AddFacing(roof, gr, a, b, c, under);
    AddFacing(roof, gr, a, c, d, under);
  }
  file.meshes.push_back(roof.Build());

  // Door and windows stand a little proud of the walls so they never fight with them.
  MeshBuilder openings("Openings01");
  const int gd = openings.AddGroup(2), gwin = openings.AddGroup(3);
  const float proud = 0.08f;
  auto panel = [&](int group, Vec3f centre, Vec3f normal, float w, float h) {
    const Vec3f across = Normalize(Cross({0, 1, 0}, normal)) * (w * 0.5f);
    const Vec3f up{0, h * 0.5f, 0};
    const Vec3f c = centre + normal * proud;
    const Corner a{c - across - up, normal, 0, 1}, b{c + across - up, normal, 1, 1}, d{c + across + up, normal, 1, 0},
        e{c - across + up, normal, 0, 0};
    AddFacing(openings, group, a, b, d, normal);
    AddFacing(openings, group, a, d, e, normal);
  };
  panel(gd, {0, y0 + 2.6f, hz}, {0, 0, 1}, 2.6f, 5.2f);
  panel(gwin, {-4.6f, y0 + 4.6f, hz}, {0, 0, 1}, 2.4f, 2.4f);
  panel(gwin, {4.6f, y0 + 4.6f, hz}, {0, 0, 1}, 2.4f, 2.4f);
  panel(gwin, {-4.0f, y0 + 4.6f, -hz}, {0, 0, -1}, 2.4f, 2.4f);
  panel(gwin, {4.0f, y0 + 4.6f, -hz}, {0, 0, -1}, 2.4f, 2.4f);
  panel(gwin, {hx, y0 + 4.6f, 0}, {1, 0, 0}, 2.4f, 2.4f);
  panel(gwin, {-hx, y0 + 4.6f, 0}, {-1, 0, 0}, 2.4f, 2.4f);
  file.meshes.push_back(openings.Build());
  return file;
}

formats::EmdFile CubeModel() {
  // The clipped hedge cube: 8 corners, 12 triangles, a flat normal per face.
  formats::EmdFile file;
  file.materials.push_back(TexturedMaterial(kCubeTexture, 0.7f, 0.05f));
  MeshBuilder box("Box01");
  AddBox(box, box.AddGroup(0), {-4, -4, -4}, {4, 4, 4}, 8.0f);
  file.meshes.push_back(box.Build());
  return file;
}

}  // namespace mediagen::world
