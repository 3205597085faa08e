// Canonical Huffman decoding table of the RAR 2.0 format, built from code lengths 0..15.
// Codes are assigned in order of length, then symbol value; symbols of length 0 are absent.
//
//   HuffmanTable t;
//   t.Build(lengths, 298);
//   int symbol = t.Decode(bits);    // bits: a BitReader refilled by the caller
//
// Any set of lengths builds a table (over-full or incomplete codes included); decoding then
// always yields a symbol below the table's size, so hostile data cannot index outside it.
#pragma once
#include <cstdint>

#include "media/bit_reader.h"

class HuffmanTable {
 public:
  static constexpr int kMaxSymbols = 298;
  static constexpr int kQuickBits = 10;

  void Build(const std::uint8_t* lengths, int count);

  // Needs at least 15 buffered bits.
  int Decode(BitReader& in) const {
    std::uint32_t bits = in.Peek16() & 0xFFFE;
    std::uint16_t q = quick_[bits >> (16 - kQuickBits)];
    if (q != 0) {
      in.Skip(q >> 12);
      return q & 0x0FFF;
    }
    return DecodeSlow(in, bits);
  }

  int Size() const { return count_; }

 private:
  int Lookup(std::uint32_t bits, int& length) const;
  int DecodeSlow(BitReader& in, std::uint32_t bits) const {
    int length = 0;
    int symbol = Lookup(bits, length);
    in.Skip(length);
    return symbol;
  }

  std::uint32_t limit_[16] = {};
  std::uint32_t firstIndex_[16] = {};
  std::uint16_t symbols_[kMaxSymbols] = {};
  int count_ = 0;
  // Codes of up to kQuickBits bits, by their leading bits: (length << 12) | symbol, 0 = longer.
  std::uint16_t quick_[1 << kQuickBits] = {};
};
