// Most-significant-bit-first bit writer: the mirror of the unpacker's bit reader.
#pragma once
#include <cstdint>
#include <vector>

namespace rar {

class BitWriter {
 public:
  // Appends the low `bits` bits of value (0..32), first bit first.
  void Put(std::uint32_t value, int bits) {
    if (bits == 0) return;
    std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
    acc_ = (acc_ << bits) | (value & mask);
    count_ += bits;
    while (count_ >= 8) {
      count_ -= 8;
      out_.push_back(static_cast<std::uint8_t>(acc_ >> count_));
    }
  }

  // Pads the last byte with zero bits and hands the bytes over.
  std::vector<std::uint8_t> Finish() {
    if (count_ > 0) out_.push_back(static_cast<std::uint8_t>(acc_ << (8 - count_)));
    count_ = 0;
    acc_ = 0;
    return std::move(out_);
  }

 private:
  std::vector<std::uint8_t> out_;
  std::uint64_t acc_ = 0;
  int count_ = 0;
};

}  // namespace rar
