#include "formats/grass_map_writer.h"

#include <stdexcept>

#include "formats/byte_writer.h"

namespace mediagen::formats {

std::vector<std::uint8_t> WriteGrassMap(const std::vector<std::int32_t>& cells, int side) {
  if (side <= 0 || cells.size() != static_cast<std::size_t>(side) * static_cast<std::size_t>(side))
    throw std::invalid_argument("EGR: cell count is not side x side");
  for (std::int32_t t : cells)
    if (!((t >= 0 && t <= 5) || t == 9)) throw std::invalid_argument("EGR: cell type outside 0..5 and 9");
  ByteWriter w;
  for (std::int32_t t : cells) w.I32(t);
  return std::move(w.bytes);
}

}  // namespace mediagen::formats
