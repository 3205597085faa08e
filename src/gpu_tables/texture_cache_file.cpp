#include "gpu_tables/texture_cache_file.h"

#include <cstdio>
#include <cstring>

#include "media/crc32.h"
#include "platform/gfx/d3d8_helpers.h"

namespace {
constexpr std::string_view kMagic = kTextureCacheMagic;
constexpr std::uint32_t kMaxSide = 4096;
constexpr std::uint32_t kMaxLevels = 13;

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t at = 0;
  bool Get32(std::uint32_t* v) {
    if (size - at < 4) return false;
    *v = 0;
    for (int i = 0; i < 4; ++i) *v |= static_cast<std::uint32_t>(data[at + i]) << (8 * i);
    at += 4;
    return true;
  }
};

bool Fail(std::string* why, const char* text) {
  if (why) *why = text;
  return false;
}
}  // namespace

bool TextureCacheLevelShape(std::uint32_t format, std::uint32_t width, std::uint32_t height,
                            std::uint32_t* rowBytes, std::uint32_t* rows) {
  const auto f = static_cast<D3DFORMAT>(format);
  if (width == 0 || height == 0 || width > kMaxSide || height > kMaxSide) return false;
  if (D3dFormatIsDxt(f)) {
    *rowBytes = ((width + 3) / 4) * (f == D3DFMT_DXT1 ? 8u : 16u);
    *rows = (height + 3) / 4;
    return true;
  }
  switch (f) {
    case D3DFMT_A8R8G8B8: case D3DFMT_X8R8G8B8: case D3DFMT_R5G6B5: case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: case D3DFMT_A4R4G4B4: case D3DFMT_X4R4G4B4: case D3DFMT_L8:
    case D3DFMT_A8: case D3DFMT_A8L8:
      *rowBytes = width * D3dFormatBytesPerPixel(f);
      *rows = height;
      return true;
    default:
      return false;
  }
}

std::string TextureCacheFileName(const TextureCacheKey& key) {
  char name[96];
  std::snprintf(name, sizeof name, "%08x-%u-%u-%u-v%u.tex", key.entryCrc, key.entrySize,
                key.requestedFormat, key.maxSide, key.encoderVersion);
  return name;
}

std::vector<std::uint8_t> WriteTextureCacheFile(const TextureCacheKey& key, const CachedTexture& texture) {
  std::vector<std::uint8_t> out(kMagic.begin(), kMagic.end());
  for (std::uint32_t v : {key.entryCrc, key.entrySize, key.requestedFormat, key.maxSide, key.encoderVersion,
                          texture.width, texture.height, texture.format,
                          static_cast<std::uint32_t>(texture.levels.size())}) {
    Put32(out, v);
  }
  for (const auto& level : texture.levels) out.insert(out.end(), level.begin(), level.end());
  Put32(out, Crc32(out.data(), out.size()));
  return out;
}

bool ReadTextureCacheFile(const std::uint8_t* data, std::size_t size, const TextureCacheKey& expected,
                          CachedTexture* out, std::string* why) {
  if (data == nullptr || size < kMagic.size() + 4) return Fail(why, "too short");
  if (std::memcmp(data, kMagic.data(), kMagic.size()) != 0) return Fail(why, "not a texture cache file");
  Reader r{data, size - 4, kMagic.size()};  // the checksum is not read as a field
  TextureCacheKey key;
  std::uint32_t width = 0, height = 0, format = 0, levelCount = 0;
  if (!r.Get32(&key.entryCrc) || !r.Get32(&key.entrySize) || !r.Get32(&key.requestedFormat) ||
      !r.Get32(&key.maxSide) || !r.Get32(&key.encoderVersion) || !r.Get32(&width) || !r.Get32(&height) ||
      !r.Get32(&format) || !r.Get32(&levelCount)) {
    return Fail(why, "cut short in the header");
  }
  if (!(key == expected)) return Fail(why, "made for another file, media version or encoder");
  if (levelCount == 0 || levelCount > kMaxLevels) return Fail(why, "bad level count");
  std::uint32_t rowBytes = 0, rows = 0;
  if (!TextureCacheLevelShape(format, width, height, &rowBytes, &rows)) return Fail(why, "bad size or format");
  // The sizes of the levels, from the shape alone; the file must hold exactly those.
  std::vector<std::size_t> levelBytes;
  std::size_t total = 0;
  for (std::uint32_t l = 0, w = width, h = height; l < levelCount; ++l) {
    if (!TextureCacheLevelShape(format, w, h, &rowBytes, &rows)) return Fail(why, "bad level size");
    levelBytes.push_back(std::size_t{rowBytes} * rows);
    total += levelBytes.back();
    if (w == 1 && h == 1 && l + 1 < levelCount) return Fail(why, "more levels than the size has");
    w = w > 1 ? w / 2 : 1;
    h = h > 1 ? h / 2 : 1;
  }
  if (r.size - r.at != total) return Fail(why, "cut short or too long");
  std::uint32_t stored = 0;
  for (int i = 0; i < 4; ++i) stored |= static_cast<std::uint32_t>(data[size - 4 + static_cast<std::size_t>(i)]) << (8 * i);
  if (Crc32(data, size - 4) != stored) return Fail(why, "checksum does not match");

  out->width = width;
  out->height = height;
  out->format = format;
  out->levels.clear();
  for (std::size_t bytes : levelBytes) {
    out->levels.emplace_back(data + r.at, data + r.at + bytes);
    r.at += bytes;
  }
  return true;
}
