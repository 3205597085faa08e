// Any bytes through the model reader: refused or read, never past the buffer.
#include <cstddef>
#include <cstdint>

#include "gpu_tables/vertex_buffer_table.h"
#include "world/emd_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  EmdModel model;
  if (model.Load("fuzz.emd", data, size) == S_OK) {
    model.FitToHeight(3.0f);
    model.SetAngles(10, 20, 30);
  }
  g_vertexBuffers.Reset();
  return 0;
}
