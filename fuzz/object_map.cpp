// Any bytes through the object-map reader, then a few frames of moving and posing.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "world/object_map.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto map = std::make_unique<ObjectMap>();
  auto tracks = std::make_unique<CameraTrackSet>();
  if (map->Load(nullptr, "fuzz.emp", data, size) == S_OK) {
    map->trackSet = tracks.get();
    map->routesEnabled = true;
    for (int frame = 0; frame < 3; ++frame) map->Advance(0.4f);
  }
  g_vertexBuffers.Reset();
  g_textureTable.Reset();
  return 0;
}
