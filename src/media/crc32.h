// CRC-32 with the reflected polynomial 0xEDB88320 (the checksum of zip, PNG and RAR archives).
//
//   std::uint32_t crc = Crc32(bytes, size);                 // whole buffer
//   std::uint32_t state = kCrc32Initial;                     // or piece by piece:
//   state = Crc32Update(state, part1, n1);
//   state = Crc32Update(state, part2, n2);
//   crc = state ^ kCrc32Initial;                             // final inversion
//
// Header-only and free of dependencies, so build-time tools (tools/rar) share it with the
// archive reader without linking the system's code. The tables are computed at compile time.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

inline constexpr std::uint32_t kCrc32Initial = 0xFFFFFFFFu;

namespace crc32_detail {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

constexpr Tables MakeTables() {
  Tables t{};
  for (std::uint32_t i = 0; i < 256; ++i) {
    std::uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
    t[0][i] = c;
  }
  // Slicing-by-8: t[k][i] is the CRC of byte i followed by k zero bytes.
  for (std::uint32_t i = 0; i < 256; ++i) {
    for (int k = 1; k < 8; ++k) t[k][i] = (t[k - 1][i] >> 8) ^ t[0][t[k - 1][i] & 0xFF];
  }
  return t;
}

inline constexpr Tables kTables = MakeTables();

inline std::uint32_t UpdateSliced(std::uint32_t c, const std::uint8_t* p, std::size_t n) {
  const auto& t = kTables;
  while (n >= 8) {
    std::uint32_t lo;
    std::uint32_t hi;
    std::memcpy(&lo, p, 4);
    std::memcpy(&hi, p + 4, 4);
    lo ^= c;
    c = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^
        t[3][hi & 0xFF] ^ t[2][(hi >> 8) & 0xFF] ^ t[1][(hi >> 16) & 0xFF] ^ t[0][hi >> 24];
    p += 8;
    n -= 8;
  }
  while (n-- > 0) c = (c >> 8) ^ t[0][(c ^ *p++) & 0xFF];
  return c;
}

}  // namespace crc32_detail

// The 256-entry byte table (also used by the RAR 2.0 cipher's key schedule).
inline const std::uint32_t* Crc32Table() { return crc32_detail::kTables[0].data(); }

// Slicing-by-8 only (no processor-specific path); the reference for the fast path.
inline std::uint32_t Crc32UpdatePortable(std::uint32_t state, const void* data, std::size_t size) {
  return crc32_detail::UpdateSliced(state, static_cast<const std::uint8_t*>(data), size);
}

// Continues a running CRC state (start with kCrc32Initial, invert at the end).
inline std::uint32_t Crc32Update(std::uint32_t state, const void* data, std::size_t size) {
  return crc32_detail::UpdateSliced(state, static_cast<const std::uint8_t*>(data), size);
}

inline std::uint32_t Crc32(const void* data, std::size_t size) {
  return Crc32Update(kCrc32Initial, data, size) ^ kCrc32Initial;
}
