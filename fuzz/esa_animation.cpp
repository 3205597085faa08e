// Any bytes as the animation of a three-bone model, then a pose at a few times.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gpu_tables/vertex_buffer_table.h"
#include "world/emd_model.h"

namespace {
// Three bones, one mesh of one vertex weighted to bone 2.
std::vector<std::uint8_t> ThreeBoneModel() {
  std::vector<std::uint8_t> b;
  auto put = [&](const void* p, std::size_t n) {
    const std::size_t at = b.size();
    b.resize(at + n);
    std::memcpy(b.data() + at, p, n);
  };
  auto i32 = [&](std::int32_t v) { put(&v, 4); };
  auto f32 = [&](float v) { put(&v, 4); };
  auto str = [&](const char* s) { put(s, std::strlen(s) + 1); };
  put("emd", 4);
  const std::uint16_t header[3] = {0x0300, 0, 0};
  put(header, sizeof header);
  i32(3);
  str("Bone01"), i32(-1), str("Bone02"), i32(0), str("Bone03"), i32(0);
  i32(1), str("Box01"), i32(1);
  f32(0), f32(0), f32(0), i32(1), i32(2), f32(1), f32(1), f32(2), f32(3);
  i32(1), f32(0), f32(1), f32(0), i32(2), f32(1), f32(0), f32(1), f32(0);
  i32(0);
  i32(1), i32(-1), i32(1), i32(0), i32(0), i32(0), i32(0), i32(0), i32(0), i32(0);
  return b;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::vector<std::uint8_t> model = ThreeBoneModel();
  EmdModel m;
  if (m.Load("fuzz.emd", model.data(), model.size()) == S_OK &&
      m.LoadAnimation("fuzz.esa", data, size) == S_OK) {
    for (float t : {0.0f, 50.0f, 466.5f, 1e6f}) {
      m.animationTime = t;
      m.Animate(0.5f);
    }
  }
  g_vertexBuffers.Reset();
  return 0;
}
