#include "formats/terrain_writer.h"

#include <stdexcept>

namespace mediagen::formats {

std::vector<std::uint8_t> WriteEld(const EldFile& file) {
  if (file.layerNames.empty() || file.layerNames.size() > 49) throw std::invalid_argument("ELD: 1 to 49 layers");
  for (const std::string& name : file.layerNames)
    if (name.empty() || name.size() > 127) throw std::invalid_argument("ELD: layer name empty or too long");
  if (file.countX < 2 || file.countZ < 2) throw std::invalid_argument("ELD: grid needs at least 2 x 2 points");
  if (file.points.size() != static_cast<std::size_t>(file.countX) * static_cast<std::size_t>(file.countZ))
    throw std::invalid_argument("ELD: point count differs from the grid size");
  for (const EldPoint& p : file.points)
    if (p.layer < 1 || static_cast<std::size_t>(p.layer) > file.layerNames.size())
      throw std::invalid_argument("ELD: point layer out of range");
  ByteWriter w;
  w.I32(static_cast<std::int32_t>(file.layerNames.size()));
  for (const std::string& name : file.layerNames) w.Str(name);
  w.F32(file.sizeX);
  w.F32(file.sizeZ);
  w.I32(file.countX);
  w.I32(file.countZ);
  for (const EldPoint& p : file.points) {
    w.I32(p.layer);
    w.Vec(p.position);
  }
  return std::move(w.bytes);
}

}  // namespace mediagen::formats
