#include "world/garden_plan.h"
#include "world/scene_layout.h"
#include "world/world_data.h"

namespace mediagen::world {

formats::EldFile BuildTerrain() {
  using namespace layout;
  formats::EldFile eld;
  eld.layerNames.assign(kGroundLayerNames.begin(), kGroundLayerNames.end());
  eld.sizeX = eld.sizeZ = kExtent;
  eld.countX = eld.countZ = kGrid;
  for (int row = 0; row < kGrid; ++row)
    for (int col = 0; col < kGrid; ++col) {
      // Points sit exactly on the nominal grid, so height queries land in the right cell.
      const float x = GridX(col), z = GridZ(row);
      eld.points.push_back({PlanCell(col, row).layer, {x, GroundHeight(x, z), z}});
    }
  return eld;
}

}  // namespace mediagen::world
