#include "platform/ui/bmp_file_bytes.h"

#include <cstdint>

namespace platform {
namespace {
std::uint32_t U32(const unsigned char* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
}  // namespace

std::string BmpFileBytes(const unsigned char* data, std::size_t size) {
  if (data == nullptr) return {};
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
    return std::string(reinterpret_cast<const char*>(data), size);
  }
  constexpr std::size_t kInfoHeader = 40;
  constexpr std::size_t kFileHeader = 14;
  if (size < kInfoHeader || size > 0x7FFFFFFFu) return {};
  const std::uint32_t headerSize = U32(data);
  // BITMAPINFOHEADER, V2, V3, V4 and V5 are 40, 52, 56, 108 and 124 bytes.
  if (headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124) {
    return {};
  }
  if (headerSize > size) return {};
  const unsigned bitCount = static_cast<unsigned>(data[14]) | (static_cast<unsigned>(data[15]) << 8);
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
      bitCount != 32) {
    return {};
  }
  const std::uint32_t compression = U32(data + 16);
  std::uint32_t colours = U32(data + 32);
  if (bitCount <= 8 && colours == 0) colours = 1u << bitCount;
  if (colours > 256) return {};
  std::size_t offset = kFileHeader + headerSize + static_cast<std::size_t>(colours) * 4;
  if (headerSize == kInfoHeader && (compression == 3 || compression == 6)) {
    offset += compression == 3 ? 12 : 16;  // colour masks after a plain info header
  }
  const std::size_t total = size + kFileHeader;
  if (offset >= total) return {};  // no room for a single pixel
  std::string file(kFileHeader, '\0');
  const std::uint32_t fields[3] = {static_cast<std::uint32_t>(total), 0,
                                   static_cast<std::uint32_t>(offset)};
  file[0] = 'B';
  file[1] = 'M';
  for (int f = 0; f < 3; ++f) {
    for (int b = 0; b < 4; ++b) {
      file[static_cast<std::size_t>(2 + f * 4 + b)] =
          static_cast<char>((fields[f] >> (8 * b)) & 0xFFu);
    }
  }
  file.append(reinterpret_cast<const char*>(data), size);
  return file;
}
}  // namespace platform
