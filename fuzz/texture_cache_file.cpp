// Any bytes as a texture cache file. The key the reader expects is taken from the bytes' own
// header, so that inputs get past the key check to the sizes, the levels and the checksum.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "gpu_tables/texture_cache_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TextureCacheKey expected;
  std::uint32_t* fields[] = {&expected.entryCrc, &expected.entrySize, &expected.requestedFormat,
                             &expected.maxSide, &expected.encoderVersion};
  for (std::size_t f = 0; f < 5 && 8 + 4 * (f + 1) <= size; ++f) {
    for (std::size_t i = 0; i < 4; ++i) *fields[f] |= static_cast<std::uint32_t>(data[8 + 4 * f + i]) << (8 * i);
  }
  CachedTexture texture;
  std::string why;
  if (ReadTextureCacheFile(data, size, expected, &texture, &why)) {
    // What was accepted writes back to the same bytes.
    const std::vector<std::uint8_t> again = WriteTextureCacheFile(expected, texture);
    if (again.size() != size || std::memcmp(again.data(), data, size) != 0) __builtin_trap();
  }
  return 0;
}
