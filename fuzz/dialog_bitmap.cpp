// The dialog pictures' header repair: any bytes give a whole file or nothing, and a whole
// file always points its pixels inside itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/ui/bmp_file_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = platform::BmpFileBytes(data, size);
  if (file.empty() || (size >= 2 && data[0] == 'B' && data[1] == 'M')) return 0;
  const auto byte = [&](std::size_t i) { return static_cast<std::uint32_t>(
                                             static_cast<std::uint8_t>(file[i])); };
  const std::uint32_t offset = byte(10) | byte(11) << 8 | byte(12) << 16 | byte(13) << 24;
  if (file.size() != size + 14 || offset >= file.size()) std::abort();
  return 0;
}
