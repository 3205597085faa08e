#include "media/huffman_table.h"

#include <algorithm>
#include <cstring>

void HuffmanTable::Build(const std::uint8_t* lengths, int count) {
  count_ = std::clamp(count, 0, kMaxSymbols);
  int perLength[16] = {};
  for (int i = 0; i < count_; ++i) perLength[lengths[i] & 15]++;
  perLength[0] = 0;

  limit_[0] = 0;
  firstIndex_[0] = 0;
  std::uint64_t code = 0;
  for (int i = 1; i < 16; ++i) {
    code = (code + static_cast<std::uint64_t>(perLength[i])) << 1;
    std::uint64_t limit = code << (15 - i);
    limit_[i] = static_cast<std::uint32_t>(std::min<std::uint64_t>(limit, 0xFFFF));
    firstIndex_[i] = firstIndex_[i - 1] + static_cast<std::uint32_t>(perLength[i - 1]);
  }

  std::memset(symbols_, 0, sizeof symbols_);
  std::uint32_t next[16];
  std::memcpy(next, firstIndex_, sizeof next);
  for (int s = 0; s < count_; ++s) {
    int len = lengths[s] & 15;
    if (len != 0) symbols_[next[len]++] = static_cast<std::uint16_t>(s);
  }

  // A code no longer than kQuickBits is decided by the leading kQuickBits bits alone: every
  // limit it is compared with is a multiple of 2^(16 - length), or 0xFFFF which any 16-bit
  // value with a clear low bit is below.
  for (std::uint32_t prefix = 0; prefix < (1u << kQuickBits); ++prefix) {
    int length = 0;
    int symbol = Lookup(prefix << (16 - kQuickBits), length);
    quick_[prefix] = length <= kQuickBits
                         ? static_cast<std::uint16_t>((length << 12) | symbol)
                         : std::uint16_t{0};
  }
}

int HuffmanTable::Lookup(std::uint32_t bits, int& length) const {
  int len = 15;
  for (int i = 1; i < 15; ++i) {
    if (bits < limit_[i]) {
      len = i;
      break;
    }
  }
  length = len;
  std::uint32_t k = firstIndex_[len] + ((bits - limit_[len - 1]) >> (16 - len));
  if (k >= static_cast<std::uint32_t>(count_)) return symbols_[0];
  return symbols_[k];
}
