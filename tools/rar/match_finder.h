// Hash-chain match finder over one contiguous history buffer (the whole solid stream).
//
//   MatchFinder finder(data, size, /*chainDepth=*/32);
//   finder.Insert(pos);                          // every position, in order
//   std::uint32_t distance;
//   std::uint32_t length = finder.Find(pos, maxLength, distance);   // before Insert(pos)
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rar {

class MatchFinder {
 public:
  static constexpr std::uint32_t kMaxDistance = 0xFFFFF - 16;  // inside the 1 MiB window

  MatchFinder(const std::uint8_t* data, std::size_t size, int chainDepth);

  void Insert(std::size_t pos);
  // Longest match at pos (length >= 3, at most maxLength) whose distance can carry its length
  // (far matches need 4 or 5 bytes); 0 when there is none.
  std::uint32_t Find(std::size_t pos, std::uint32_t maxLength, std::uint32_t& distance) const;
  // Length of the match at pos against pos - distance, up to maxLength.
  std::uint32_t MatchLength(std::size_t pos, std::uint32_t distance, std::uint32_t maxLength) const;

 private:
  static constexpr int kHashBits = 16;
  static constexpr std::uint32_t kChainMask = 0xFFFFF;
  std::uint32_t Hash(std::size_t pos) const;

  const std::uint8_t* data_;
  std::size_t size_;
  int chainDepth_;
  std::vector<std::int64_t> head_;
  std::vector<std::int64_t> prev_;
};

}  // namespace rar
