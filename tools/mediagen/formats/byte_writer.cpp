#include "formats/byte_writer.h"

#include <bit>
#include <stdexcept>

namespace mediagen::formats {

void ByteWriter::U16(std::uint16_t v) {
  bytes.push_back(static_cast<std::uint8_t>(v & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::U32(std::uint32_t v) {
  for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>((v >> shift) & 0xFF));
}

void ByteWriter::F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }

void ByteWriter::Str(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) throw std::invalid_argument("string with an embedded zero byte");
  bytes.insert(bytes.end(), text.begin(), text.end());
  bytes.push_back(0);
}

}  // namespace mediagen::formats
