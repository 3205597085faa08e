#include "platform/gfx/d3dx/jpeg_huffman_check.h"

namespace {
constexpr std::uint8_t kDht = 0xC4;
constexpr std::uint8_t kEoi = 0xD9;

bool Fail(std::string* error, const char* why) {
  if (error) *error = why;
  return false;
}

// The tables of one DHT segment's payload (`length` bytes from `start`), read as the decoder
// reads them: one after another while the segment lasts, bytes past the file's end as zero.
bool TablesFit(const std::uint8_t* data, std::size_t size, std::size_t start, std::size_t length,
               std::string* error) {
  const auto byteAt = [data, size](std::size_t i) -> int { return i < size ? data[i] : 0; };
  std::size_t done = 0;
  while (done < length) {
    int codes = 0;
    for (std::size_t i = 1; i <= 16; ++i) codes += byteAt(start + done + i);
    if (codes > 256) return Fail(error, "JPEG: a Huffman table declares more than 256 codes");
    done += 17 + static_cast<std::size_t>(codes);
  }
  return true;
}
}  // namespace

bool JpegHuffmanTablesFit(const std::uint8_t* data, std::size_t size, std::string* error) {
  if (data == nullptr || size < 2) return true;
  std::size_t at = 2;  // after SOI
  while (at + 1 < size) {
    if (data[at] != 0xFF) {
      // Entropy-coded data (after a scan header): on to the next marker that is not a
      // stuffed zero, a restart marker or a fill byte.
      ++at;
      continue;
    }
    const std::uint8_t marker = data[at + 1];
    if (marker == 0x00 || marker == 0xFF || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x01) {
      ++at;
      continue;
    }
    if (marker == kEoi) return true;
    if (at + 4 > size) return true;
    const std::size_t length = (std::size_t{data[at + 2]} << 8) | data[at + 3];
    if (length < 2) return true;  // the decoder reports it
    if (marker == kDht && !TablesFit(data, size, at + 4, length - 2, error)) return false;
    // Past the segment; a decoder also finds markers after stray bytes, and so does this.
    at += 2 + length;
  }
  return true;
}
