// Little-endian reads of file records that never pass the end of the block. Every read
// reports whether it fitted; a failed read leaves the output untouched.
//
//   ByteReader r(data, size);
//   std::int32_t count;
//   if (!r.I32(count)) return E_FAIL;
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "world/vec3.h"

class ByteReader {
 public:
  ByteReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(data ? size : 0) {}

  bool Bytes(void* out, std::size_t n) {
    if (n > size_ - pos_) return false;
    std::memcpy(out, data_ + pos_, n);
    pos_ += n;
    return true;
  }
  bool Skip(std::size_t n) {
    if (n > size_ - pos_) return false;
    pos_ += n;
    return true;
  }
  bool U8(std::uint8_t& v) { return Bytes(&v, 1); }
  bool U16(std::uint16_t& v) { return Bytes(&v, 2); }
  bool I32(std::int32_t& v) { return Bytes(&v, 4); }
  bool F32(float& v) { return Bytes(&v, 4); }
  bool Vec(Vec3& v) { return F32(v.x) && F32(v.y) && F32(v.z); }
  // A zero-terminated string of at most capacity - 1 characters into out[capacity].
  bool String(char* out, std::size_t capacity) {
    if (pos_ >= size_) return false;  // nothing left (and memchr may not see a null block)
    const void* end = std::memchr(data_ + pos_, 0, size_ - pos_);
    if (end == nullptr) return false;
    const std::size_t length = static_cast<std::size_t>(static_cast<const std::uint8_t*>(end) - (data_ + pos_));
    if (length >= capacity) return false;
    std::memcpy(out, data_ + pos_, length + 1);
    pos_ += length + 1;
    return true;
  }
  // A file's four-byte magic (three characters and a zero) and its 16-bit version.
  bool Tag(const char (&magic)[4], std::uint16_t version) {
    char got[4];
    std::uint16_t v = 0;
    return Bytes(got, 4) && std::memcmp(got, magic, 4) == 0 && U16(v) && v == version;
  }
  // A count of items of at least `itemBytes` bytes each. A negative count reads as zero
  // items; a count the rest of the block cannot hold is outside the format (false).
  bool Count(std::int32_t& n, std::size_t itemBytes) {
    if (!I32(n)) return false;
    if (n < 0) n = 0;
    return itemBytes == 0 || static_cast<std::size_t>(n) <= remaining() / itemBytes;
  }

  std::size_t remaining() const { return size_ - pos_; }
  std::size_t position() const { return pos_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 0;
};
