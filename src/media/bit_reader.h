// Most-significant-bit-first reader over one entry's packed bytes, as the RAR 2.0 unpacker
// consumes them. Bits past the end read as zeros, and Overrun() tells that the stream used
// bits it does not have (a damaged or truncated entry), so every decoding loop can stop.
//
//   BitReader in(data, size);
//   in.Refill();                     // guarantees at least 56 buffered bits
//   std::uint32_t v = in.Peek16();   // next 16 bits, first bit in bit 15
//   in.Skip(3);
//
// Never reads outside [data, data + size).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

class BitReader {
 public:
  BitReader() = default;
  BitReader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  void Refill() {
    if (count_ > 56) return;
    if (size_ - pos_ >= 8 && pos_ <= size_) {
      std::uint64_t v;
      std::memcpy(&v, data_ + pos_, 8);
      v = __builtin_bswap64(v);
      // Bytes beyond the claimed ones land below the count; they are the stream's next bits
      // and the next refill ORs in the same values again.
      buffer_ |= v >> count_;
      pos_ += static_cast<std::size_t>((63 - count_) >> 3);
      count_ |= 56;
      return;
    }
    while (count_ <= 56) {
      std::uint64_t byte = pos_ < size_ ? data_[pos_] : 0;
      buffer_ |= byte << (56 - count_);
      ++pos_;
      count_ += 8;
    }
  }

  std::uint32_t Peek16() const { return static_cast<std::uint32_t>(buffer_ >> 48); }
  std::uint32_t PeekBits(int n) const { return static_cast<std::uint32_t>(buffer_ >> (64 - n)); }
  void Skip(int n) {
    buffer_ <<= n;
    count_ -= n;
  }
  std::uint32_t ReadBits(int n) {
    if (n == 0) return 0;
    std::uint32_t v = PeekBits(n);
    Skip(n);
    return v;
  }

  // Bits taken from the stream so far.
  std::uint64_t ConsumedBits() const { return static_cast<std::uint64_t>(pos_) * 8 - count_; }
  std::size_t ConsumedBytes() const { return static_cast<std::size_t>(ConsumedBits() >> 3); }
  std::size_t Size() const { return size_; }
  bool Overrun() const { return ConsumedBits() > static_cast<std::uint64_t>(size_) * 8; }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t pos_ = 0;       // next byte to load
  std::uint64_t buffer_ = 0;  // valid bits at the top
  int count_ = 0;             // number of valid bits in buffer_
};
