#pragma once
// Writer of the flower-bed cell map (grass.egr): N x N signed 32-bit cell types, cell k =
// column + row x N, nothing else. Types 0..5 grow the grass textures, 9 grows nothing.
#include <cstdint>
#include <vector>

namespace mediagen::formats {

std::vector<std::uint8_t> WriteGrassMap(const std::vector<std::int32_t>& cells, int side);

}  // namespace mediagen::formats
