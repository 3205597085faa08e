#include "match_finder.h"

#include <cstring>

#include "media/rar20_tables.h"

namespace rar {

MatchFinder::MatchFinder(const std::uint8_t* data, std::size_t size, int chainDepth)
    : data_(data), size_(size), chainDepth_(chainDepth),
      head_(std::size_t{1} << kHashBits, -1), prev_(kChainMask + 1, -1) {}

std::uint32_t MatchFinder::Hash(std::size_t pos) const {
  std::uint32_t v = static_cast<std::uint32_t>(data_[pos]) |
                    (static_cast<std::uint32_t>(data_[pos + 1]) << 8) |
                    (static_cast<std::uint32_t>(data_[pos + 2]) << 16);
  return (v * 2654435761u) >> (32 - kHashBits);
}

void MatchFinder::Insert(std::size_t pos) {
  if (pos + 3 > size_) return;
  std::uint32_t h = Hash(pos);
  prev_[pos & kChainMask] = head_[h];
  head_[h] = static_cast<std::int64_t>(pos);
}

std::uint32_t MatchFinder::MatchLength(std::size_t pos, std::uint32_t distance,
                                       std::uint32_t maxLength) const {
  if (distance == 0 || distance > pos) return 0;
  const std::uint8_t* a = data_ + pos;
  const std::uint8_t* b = a - distance;
  std::uint32_t n = 0;
  while (n + 8 <= maxLength) {
    std::uint64_t x;
    std::uint64_t y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<std::uint32_t>(__builtin_ctzll(x ^ y) >> 3);
    n += 8;
  }
  while (n < maxLength && a[n] == b[n]) ++n;
  return n;
}

std::uint32_t MatchFinder::Find(std::size_t pos, std::uint32_t maxLength,
                                std::uint32_t& distance) const {
  distance = 0;
  if (maxLength < 3 || pos + 3 > size_) return 0;
  std::uint32_t best = 0;
  std::int64_t candidate = head_[Hash(pos)];
  for (int depth = chainDepth_; candidate >= 0 && depth > 0; --depth) {
    std::size_t d = pos - static_cast<std::size_t>(candidate);
    if (d > kMaxDistance) break;
    std::uint32_t dist = static_cast<std::uint32_t>(d);
    if (data_[static_cast<std::size_t>(candidate) + best] == data_[pos + best] || best == 0) {
      std::uint32_t len = MatchLength(pos, dist, maxLength);
      if (len > best && len >= 3 + rar20::MatchLengthBonus(dist)) {
        best = len;
        distance = dist;
        if (len == maxLength) break;
      }
    }
    candidate = prev_[static_cast<std::size_t>(candidate) & kChainMask];
  }
  return best;
}

}  // namespace rar
