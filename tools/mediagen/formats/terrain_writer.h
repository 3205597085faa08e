#pragma once
// Writer of the terrain file (Land.eld): the ground layer names, the nominal extent, the grid
// size and every grid point (layer index 1..n, world position), row 0 first.
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_writer.h"

namespace mediagen::formats {

struct EldPoint {
  std::int32_t layer = 1;  // 1 .. layerNames.size()
  Vec3f position;
};

struct EldFile {
  std::vector<std::string> layerNames;  // images in "Texture/Terra/"; at most 49
  float sizeX = 400, sizeZ = 400;
  std::int32_t countX = 0, countZ = 0;
  std::vector<EldPoint> points;  // countX x countZ, point (col, row) at row x countX + col
};

std::vector<std::uint8_t> WriteEld(const EldFile& file);

}  // namespace mediagen::formats
