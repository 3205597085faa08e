// Any bytes as a grass map, then a build over a small flat land and a date planted into it.
// The first byte picks the land: 0 = none (the map is then 60 x 60), else 2..17 points along
// x; the rest are the map's bytes.
#include <cstddef>
#include <cstdint>

#include "environment/grass_field.h"
#include "world/terrain_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  TerrainMap land;
  if (data[0] != 0) {
    const int n = 2 + data[0] % 16;
    land.countX = land.countZ = n;
    land.sizeX = land.sizeZ = 10.0f * static_cast<float>(n - 1);
    land.cellX = land.cellZ = 10.0f;
    land.points.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
    for (int k = 0; k < n * n; ++k) {
      land.points[static_cast<std::size_t>(k)].position = {
          -land.sizeX / 2 + 10.0f * static_cast<float>(k % n), static_cast<float>(k % 7),
          land.sizeZ / 2 - 10.0f * static_cast<float>(k / n)};
    }
  }
  SceneRandom random;
  GrassField grass(land, random);
  grass.LoadCells(data + 1, size - 1);
  grass.Build(nullptr);
  const int first = grass.cells.empty() ? 0 : grass.cells[0];
  grass.PlantDigit(nullptr, first, first % 64, first / 64 % 64, false);
  grass.PlantMonth(nullptr, first % 16, false);
  return 0;
}
