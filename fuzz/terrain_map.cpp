// Any bytes through the land reader, then height queries around and outside the map.
#include <cstddef>
#include <cstdint>

#include "world/terrain_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Large grids are legal but slow to sort; keep each run quick.
  if (size > 1 << 20) return 0;
  TerrainMap land;
  if (land.Load(nullptr, "fuzz.eld", data, size) == S_OK) {
    float y = 0;
    for (float x : {-1e6f, -50.0f, 0.0f, 33.3f, 1e6f}) land.HeightAt(x, y, -x * 0.5f, 0);
  }
  return 0;
}
