#pragma once
// Little-endian byte sink for the media file writers.
//
// Usage: ByteWriter w; w.I32(3); w.F32(1.5f); w.Str("name"); then take w.bytes.
// Integers are written low byte first whatever the host; floats as their IEEE-754 single
// precision bit pattern; strings as 8-bit characters plus a terminating zero byte.
#include <cstdint>
#include <string_view>
#include <vector>

namespace mediagen::formats {

struct Vec3f {
  float x = 0, y = 0, z = 0;
};

struct ByteWriter {
  std::vector<std::uint8_t> bytes;

  void U8(std::uint8_t v) { bytes.push_back(v); }
  void U16(std::uint16_t v);
  void U32(std::uint32_t v);
  void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
  void F32(float v);
  void Vec(const Vec3f& v) {
    F32(v.x);
    F32(v.y);
    F32(v.z);
  }
  // Zero-terminated; the text itself must not contain a zero byte.
  void Str(std::string_view text);
};

}  // namespace mediagen::formats
