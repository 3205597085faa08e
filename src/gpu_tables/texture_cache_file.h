// One texture's levels as the texture cache stores them, and the reader that refuses any file
// it cannot trust.
//
// A file holds, little-endian:
//   magic "M3DTEXC1"; the key (entry CRC-32, entry size, requested format, largest texture
//   side, encoder version); width, height, format and level count of the texture; each level's
//   bytes (rows of the format's pitch: 4 x 4 blocks for DXT); a CRC-32 of everything before it.
// The reader checks the magic, that the key is the one asked for (a file of another media
// version or encoder is stale), that every size follows from width, height and format (at
// most 4096 a side, 13 levels), that the file ends exactly after the checksum, and the
// checksum. Any failure is a refusal; the caller then makes the texture from the image.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TextureCacheKey {
  std::uint32_t entryCrc = 0;
  std::uint32_t entrySize = 0;
  std::uint32_t requestedFormat = 0;  // D3DFORMAT asked for (0: the image's own)
  std::uint32_t maxSide = 0;          // the device's largest texture side
  std::uint32_t encoderVersion = 0;   // kTextureEncoderVersion of the program that wrote it
  bool operator==(const TextureCacheKey&) const = default;
};

struct CachedTexture {
  std::uint32_t width = 0, height = 0, format = 0;
  std::vector<std::vector<std::uint8_t>> levels;  // level 0 first
};

// The first bytes of every such file (and so of a half-written one, as far as it goes).
inline constexpr std::string_view kTextureCacheMagic{"M3DTEXC1", 8};

// Raised whenever the made textures' bytes change: image decoding, resampling, mip filters or
// the DXT encoder. Files of another version are stale.
inline constexpr std::uint32_t kTextureEncoderVersion = 1;

// Rows and bytes per row of one level; false for a format the cache does not hold.
bool TextureCacheLevelShape(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                            std::uint32_t* rowBytes, std::uint32_t* rows);

// The file's name for a key: every field in it, so another version never shares a name.
std::string TextureCacheFileName(const TextureCacheKey& key);

std::vector<std::uint8_t> WriteTextureCacheFile(const TextureCacheKey& key, const CachedTexture& texture);
// False (with *why set) for anything but a whole, intact file for `expected`.
bool ReadTextureCacheFile(const std::uint8_t* data, std::size_t size, const TextureCacheKey& expected,
                          CachedTexture* out, std::string* why);
