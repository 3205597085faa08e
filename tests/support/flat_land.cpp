#include "support/flat_land.h"

#include <cstddef>

void MakeFlatLand(TerrainMap& land, int n, float h) {
  const float size = kShippedCell * static_cast<float>(n - 1);
  land.countX = land.countZ = n;
  land.sizeX = land.sizeZ = size;
  land.cellX = land.cellZ = kShippedCell;
  land.points.assign(static_cast<std::size_t>(n) * static_cast<std::size_t>(n), TerrainPoint{});
  for (int row = 0; row < n; ++row) {
    for (int col = 0; col < n; ++col) {
      land.points[static_cast<std::size_t>(row * n + col)].position = {
          -size / 2 + kShippedCell * static_cast<float>(col), h,
          size / 2 - kShippedCell * static_cast<float>(row)};
    }
  }
}
