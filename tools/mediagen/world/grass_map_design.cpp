#include "world/date_glyphs.h"
#include "world/garden_plan.h"
#include "world/scene_layout.h"
#include "world/world_data.h"

namespace mediagen::world {

std::vector<std::int32_t> BuildGrassCells() {
  using namespace layout;
  std::vector<std::int32_t> cells(static_cast<std::size_t>(kGrid * kGrid), kBareType);
  for (int row = 0; row < kGrid; ++row)
    for (int col = 0; col < kGrid; ++col) cells[static_cast<std::size_t>(col + row * kGrid)] = PlanCell(col, row).grass;
  PlantDate(cells, kGrid, kStoredDay, kStoredMonth, kStoredYear);
  return cells;
}

}  // namespace mediagen::world
