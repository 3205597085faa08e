// Byte layout of the RAR 2.x container as the media archives use it: block types, flags and
// fixed sizes. All integers in the archive are little-endian.
//
//   marker (7 bytes) | main header (13 bytes) | blocks...
//   every block: u16 header CRC, u8 type, u16 flags, u16 header size [, u32 data size]
//   file header (type 0x74): 32 fixed bytes + name, then the entry's data area
//
// Shared by the reader (src/media) and the writer (tools/rar); header-only.
#pragma once
#include <cstdint>
#include <cstring>

namespace archive_format {

inline constexpr std::uint8_t kMarker[7] = {0x52, 0x61, 0x72, 0x21, 0x1A, 0x07, 0x00};  // "Rar!"
inline constexpr std::uint8_t kAltMarker[7] = {0x55, 0x6E, 0x69, 0x71, 0x75, 0x45, 0x21};  // "UniquE!"
inline constexpr std::uint32_t kMarkerSize = 7;
inline constexpr std::uint32_t kMainHeaderSize = 13;
inline constexpr std::uint32_t kBlockHeadSize = 7;
inline constexpr std::uint32_t kFileHeaderFixedSize = 32;

inline constexpr std::uint8_t kMainHeaderType = 0x73;
inline constexpr std::uint8_t kFileHeaderType = 0x74;
inline constexpr std::uint8_t kSubBlockType = 0x77;
inline constexpr std::uint8_t kEndOfArchiveType = 0x7B;

inline constexpr std::uint16_t kMainSolid = 0x0008;      // entries share one dictionary
inline constexpr std::uint16_t kFileEncrypted = 0x0004;  // data area enciphered
inline constexpr std::uint16_t kFileSolid = 0x0010;      // continues the previous dictionary
inline constexpr std::uint16_t kDictionaryMask = 0x00E0;
inline constexpr std::uint16_t kDirectoryFlags = 0x00E0;  // dictionary bits all set
inline constexpr std::uint16_t kDictionary1MiB = 0x0080;
inline constexpr std::uint16_t kLongBlock = 0x8000;      // u32 data size at offset 7

inline constexpr std::uint8_t kMethodStored = 0x30;
inline constexpr std::uint8_t kMethodFastest = 0x31;
inline constexpr std::uint8_t kMethodNormal = 0x33;
inline constexpr std::uint8_t kMethodBest = 0x35;
inline constexpr std::uint8_t kMinUnpackVersion = 13;
inline constexpr std::uint8_t kMaxUnpackVersion = 20;
inline constexpr std::uint8_t kUnpackVersion20 = 20;
inline constexpr std::uint8_t kHostWin32 = 2;

inline constexpr std::uint32_t kMaxNameLength = 259;      // longer names are cut (reader)
inline constexpr std::uint32_t kMaxPasswordLength = 255;

inline std::uint16_t ReadU16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ReadU32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline bool IsMarker(const std::uint8_t* p) {
  return std::memcmp(p, kMarker, 7) == 0 || std::memcmp(p, kAltMarker, 7) == 0;
}

}  // namespace archive_format
