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

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define MARWICK_CRC32_CLMUL 1
#endif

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

#if defined(MARWICK_CRC32_CLMUL)
#define MARWICK_CRC32_TARGET __attribute__((target("pclmul,sse4.1")))

MARWICK_CRC32_TARGET inline __m128i ClmulLoad(const std::uint8_t* q) {
  return _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
}

// acc * x^(128+32) and acc * x^(128-32), folded onto the next 16 bytes.
MARWICK_CRC32_TARGET inline __m128i ClmulFold(__m128i acc, __m128i k, __m128i next) {
  __m128i lo = _mm_clmulepi64_si128(acc, k, 0x00);
  __m128i hi = _mm_clmulepi64_si128(acc, k, 0x11);
  return _mm_xor_si128(_mm_xor_si128(hi, lo), next);
}

// Folds four 128-bit lanes (covering the 64 bytes before p) and the whole 16-byte blocks at p
// into one, then reduces to the 32-bit CRC state.
MARWICK_CRC32_TARGET inline std::uint32_t ClmulReduce(__m128i x1, __m128i x2, __m128i x3,
                                                    __m128i x4, const std::uint8_t* p,
                                                    std::size_t n) {
  const __m128i k3k4 = _mm_set_epi64x(0x00ccaa009eLL, 0x01751997d0LL);
  const __m128i k5 = _mm_set_epi64x(0, 0x0163cd6124LL);
  const __m128i poly = _mm_set_epi64x(0x01f7011641LL, 0x01db710641LL);
  const __m128i mask32 = _mm_setr_epi32(~0, 0, ~0, 0);
  x1 = ClmulFold(x1, k3k4, x2);
  x1 = ClmulFold(x1, k3k4, x3);
  x1 = ClmulFold(x1, k3k4, x4);
  while (n >= 16) {
    x1 = ClmulFold(x1, k3k4, ClmulLoad(p));
    p += 16;
    n -= 16;
  }
  // 128 -> 64 bits.
  x2 = _mm_clmulepi64_si128(x1, k3k4, 0x10);
  x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), x2);
  x2 = _mm_srli_si128(x1, 4);
  x1 = _mm_and_si128(x1, mask32);
  x1 = _mm_clmulepi64_si128(x1, k5, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  // Barrett reduction to 32 bits.
  x2 = _mm_and_si128(x1, mask32);
  x2 = _mm_clmulepi64_si128(x2, poly, 0x10);
  x2 = _mm_and_si128(x2, mask32);
  x2 = _mm_clmulepi64_si128(x2, poly, 0x00);
  x1 = _mm_xor_si128(x1, x2);
  return static_cast<std::uint32_t>(_mm_extract_epi32(x1, 1));
}

// Folding with carry-less multiplication (the method of Intel's "Fast CRC Computation for
// Generic Polynomials Using PCLMULQDQ"): four 128-bit lanes are folded 64 bytes at a time,
// then folded to one lane and reduced to 32 bits (Barrett). n must be a multiple of 16, >= 64.
MARWICK_CRC32_TARGET inline std::uint32_t UpdateClmul(std::uint32_t crc, const std::uint8_t* p,
                                                    std::size_t n) {
  // Constants: x^(n+32) and x^(n-32) mod P for a fold over n bits (n = 4 * 128 here, 128 in
  // the reduction), x^64 mod P, and P with its Barrett quotient, all bit-reflected.
  const __m128i k1k2 = _mm_set_epi64x(0x01c6e41596LL, 0x0154442bd4LL);

  __m128i x1 = _mm_xor_si128(ClmulLoad(p), _mm_cvtsi32_si128(static_cast<int>(crc)));
  __m128i x2 = ClmulLoad(p + 16);
  __m128i x3 = ClmulLoad(p + 32);
  __m128i x4 = ClmulLoad(p + 48);
  p += 64;
  n -= 64;
  while (n >= 64) {
    __m128i x5 = _mm_clmulepi64_si128(x1, k1k2, 0x00);
    __m128i x6 = _mm_clmulepi64_si128(x2, k1k2, 0x00);
    __m128i x7 = _mm_clmulepi64_si128(x3, k1k2, 0x00);
    __m128i x8 = _mm_clmulepi64_si128(x4, k1k2, 0x00);
    x1 = _mm_clmulepi64_si128(x1, k1k2, 0x11);
    x2 = _mm_clmulepi64_si128(x2, k1k2, 0x11);
    x3 = _mm_clmulepi64_si128(x3, k1k2, 0x11);
    x4 = _mm_clmulepi64_si128(x4, k1k2, 0x11);
    x1 = _mm_xor_si128(_mm_xor_si128(x1, x5), ClmulLoad(p));
    x2 = _mm_xor_si128(_mm_xor_si128(x2, x6), ClmulLoad(p + 16));
    x3 = _mm_xor_si128(_mm_xor_si128(x3, x7), ClmulLoad(p + 32));
    x4 = _mm_xor_si128(_mm_xor_si128(x4, x8), ClmulLoad(p + 48));
    p += 64;
    n -= 64;
  }
  return ClmulReduce(x1, x2, x3, x4, p, n);
}

#define MARWICK_CRC32_TARGET512 \
  __attribute__((target("avx512f,avx512vl,avx512bw,vpclmulqdq,pclmul,sse4.1")))

MARWICK_CRC32_TARGET512 inline __m512i ClmulFold512(__m512i acc, __m512i k, __m512i next) {
  return _mm512_ternarylogic_epi64(_mm512_clmulepi64_epi128(acc, k, 0x00),
                                   _mm512_clmulepi64_epi128(acc, k, 0x11), next, 0x96);
}

// The same folding four 128-bit lanes per instruction (VPCLMULQDQ): 256 bytes per round.
// n must be a multiple of 16, >= 256.
MARWICK_CRC32_TARGET512 inline std::uint32_t UpdateVpclmul(std::uint32_t crc, const std::uint8_t* p,
                                                         std::size_t n) {
  // x^(2048+32), x^(2048-32) mod P in every lane (and the 512-bit pair of the 128-bit path).
  const __m512i k2048 = _mm512_set_epi64(0x01322d1430LL, 0x011542778aLL, 0x01322d1430LL,
                                         0x011542778aLL, 0x01322d1430LL, 0x011542778aLL,
                                         0x01322d1430LL, 0x011542778aLL);
  const __m512i k512 = _mm512_set_epi64(0x01c6e41596LL, 0x0154442bd4LL, 0x01c6e41596LL,
                                        0x0154442bd4LL, 0x01c6e41596LL, 0x0154442bd4LL,
                                        0x01c6e41596LL, 0x0154442bd4LL);
  __m512i z0 = _mm512_xor_si512(_mm512_loadu_si512(reinterpret_cast<const void*>(p)),
                                _mm512_zextsi128_si512(_mm_cvtsi32_si128(static_cast<int>(crc))));
  __m512i z1 = _mm512_loadu_si512(reinterpret_cast<const void*>(p + 64));
  __m512i z2 = _mm512_loadu_si512(reinterpret_cast<const void*>(p + 128));
  __m512i z3 = _mm512_loadu_si512(reinterpret_cast<const void*>(p + 192));
  p += 256;
  n -= 256;
  while (n >= 256) {
    z0 = ClmulFold512(z0, k2048, _mm512_loadu_si512(reinterpret_cast<const void*>(p)));
    z1 = ClmulFold512(z1, k2048, _mm512_loadu_si512(reinterpret_cast<const void*>(p + 64)));
    z2 = ClmulFold512(z2, k2048, _mm512_loadu_si512(reinterpret_cast<const void*>(p + 128)));
    z3 = ClmulFold512(z3, k2048, _mm512_loadu_si512(reinterpret_cast<const void*>(p + 192)));
    p += 256;
    n -= 256;
  }
  z0 = ClmulFold512(z0, k512, z1);
  z0 = ClmulFold512(z0, k512, z2);
  z0 = ClmulFold512(z0, k512, z3);
  while (n >= 64) {
    z0 = ClmulFold512(z0, k512, _mm512_loadu_si512(reinterpret_cast<const void*>(p)));
    p += 64;
    n -= 64;
  }
  __m128i lanes[4];
  _mm512_storeu_si512(reinterpret_cast<void*>(lanes), z0);
  return ClmulReduce(lanes[0], lanes[1], lanes[2], lanes[3], p, n);
}

inline bool HaveClmul() {
  static const bool have = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
  return have;
}

inline bool HaveVpclmul() {
  static const bool have = HaveClmul() && __builtin_cpu_supports("avx512f") &&
                           __builtin_cpu_supports("avx512vl") &&
                           __builtin_cpu_supports("avx512bw") &&
                           __builtin_cpu_supports("vpclmulqdq");
  return have;
}
#endif

}  // namespace crc32_detail

// The 256-entry byte table (also used by the RAR 2.0 cipher's key schedule).
inline const std::uint32_t* Crc32Table() { return crc32_detail::kTables[0].data(); }

// Slicing-by-8 only (no processor-specific path); the reference for the fast path.
inline std::uint32_t Crc32UpdatePortable(std::uint32_t state, const void* data, std::size_t size) {
  return crc32_detail::UpdateSliced(state, static_cast<const std::uint8_t*>(data), size);
}

// Continues a running CRC state (start with kCrc32Initial, invert at the end).
// Uses the processor's carry-less multiply where there is one (several times faster).
inline std::uint32_t Crc32Update(std::uint32_t state, const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
#if defined(MARWICK_CRC32_CLMUL)
  if (size >= 256 && crc32_detail::HaveClmul()) {
    std::size_t folded = size & ~std::size_t{15};
    state = crc32_detail::HaveVpclmul() ? crc32_detail::UpdateVpclmul(state, p, folded)
                                        : crc32_detail::UpdateClmul(state, p, folded);
    p += folded;
    size -= folded;
  }
#endif
  return crc32_detail::UpdateSliced(state, p, size);
}

inline std::uint32_t Crc32(const void* data, std::size_t size) {
  return Crc32Update(kCrc32Initial, data, size) ^ kCrc32Initial;
}
