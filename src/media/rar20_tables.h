// The fixed length and distance tables of the RAR 2.0 compression format: a decoded slot
// symbol selects a base value, and that many extra bits follow in the stream.
// Shared by the unpacker and the writer's encoder; header-only.
#pragma once
#include <cstdint>

namespace rar20 {

inline constexpr int kMainSymbols = 298;     // 256 literals, 256..269 controls, 270..297 lengths
inline constexpr int kDistanceSymbols = 48;
inline constexpr int kRepeatLengthSymbols = 28;
inline constexpr int kBitLengthSymbols = 19;
inline constexpr int kAudioSymbols = 257;    // 256 deltas + 256 = new table block
inline constexpr int kNormalTableSize = kMainSymbols + kDistanceSymbols + kRepeatLengthSymbols;  // 374
inline constexpr int kMaxTableSize = kAudioSymbols * 4;                                        // 1028

inline constexpr int kSymbolRepeatLast = 256;
inline constexpr int kSymbolRecentFirst = 257;   // 257..260: one of the four recent distances
inline constexpr int kSymbolShortFirst = 261;    // 261..268: length 2, short distance
inline constexpr int kSymbolNewTable = 269;
inline constexpr int kSymbolLengthFirst = 270;   // 270..297: a match with a new distance
inline constexpr int kAudioNewTable = 256;

inline constexpr std::uint32_t kWindowSize = 0x100000;
inline constexpr std::uint32_t kWindowMask = kWindowSize - 1;

inline constexpr std::uint8_t kLengthBase[28] = {0,  1,  2,  3,  4,  5,  6,   7,   8,   10,
                                                 12, 14, 16, 20, 24, 28, 32,  40,  48,  56,
                                                 64, 80, 96, 112, 128, 160, 192, 224};
inline constexpr std::uint8_t kLengthExtraBits[28] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1,
                                                      1, 1, 2, 2, 2, 2, 3, 3, 3, 3,
                                                      4, 4, 4, 4, 5, 5, 5, 5};
inline constexpr std::uint32_t kDistanceBase[48] = {
    0,      1,      2,      3,      4,      6,      8,      12,     16,     24,
    32,     48,     64,     96,     128,    192,    256,    384,    512,    768,
    1024,   1536,   2048,   3072,   4096,   6144,   8192,   12288,  16384,  24576,
    32768,  49152,  65536,  98304,  131072, 196608, 262144, 327680, 393216, 458752,
    524288, 589824, 655360, 720896, 786432, 851968, 917504, 983040};
inline constexpr std::uint8_t kDistanceExtraBits[48] = {
    0,  0,  0,  0,  1,  1,  2,  2,  3,  3,  4,  4,  5,  5,  6,  6,  7,  7,  8,  8,  9,  9,  10, 10,
    11, 11, 12, 12, 13, 13, 14, 14, 15, 15, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16};
inline constexpr std::uint8_t kShortDistanceBase[8] = {0, 4, 8, 16, 32, 64, 128, 192};
inline constexpr std::uint8_t kShortDistanceExtraBits[8] = {2, 2, 3, 4, 5, 6, 6, 6};

// Matches far away are stored one or two shorter than they are (the decoder adds them back).
inline constexpr std::uint32_t MatchLengthBonus(std::uint32_t distance) {
  return (distance >= 0x2000 ? 1u : 0u) + (distance >= 0x40000 ? 1u : 0u);
}
inline constexpr std::uint32_t RecentLengthBonus(std::uint32_t distance) {
  return (distance >= 0x101 ? 1u : 0u) + MatchLengthBonus(distance);
}

}  // namespace rar20
