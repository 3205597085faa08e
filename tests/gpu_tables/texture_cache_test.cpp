// The texture cache: its file format refuses what it cannot trust, and the texture table takes
// the same bytes from it as it makes from the image, rewrites what it refused, and keeps the
// folder to the files of its own run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "gpu_tables/texture_cache_file.h"
#include "gpu_tables/texture_table.h"
#include "platform/gfx/d3d8_helpers.h"
#include "support/recording_device.h"

namespace fs = std::filesystem;

namespace {
const TextureCacheKey kKey{0x1234abcdu, 4711, static_cast<std::uint32_t>(D3DFMT_DXT3), 2048,
                           kTextureEncoderVersion};

CachedTexture SmallDxt3() {  // 8 x 8 with its mip chain: 2x2, 1x1, 1x1 blocks
  CachedTexture t{8, 8, static_cast<std::uint32_t>(D3DFMT_DXT3), {}};
  for (std::size_t bytes : {64u, 16u, 16u, 16u}) {
    std::vector<std::uint8_t> level(bytes);
    for (std::size_t i = 0; i < bytes; ++i) level[i] = static_cast<std::uint8_t>(i * 37 + bytes);
    t.levels.push_back(level);
  }
  return t;
}

// A 24-bit BMP with a colour ramp, so that every mip level differs.
std::vector<std::uint8_t> RampBmp(int width, int height) {
  const int row = (width * 3 + 3) / 4 * 4;
  const auto size = static_cast<std::uint32_t>(54 + row * height);
  std::vector<std::uint8_t> f(size, 0);
  auto put = [&](int at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f[static_cast<std::size_t>(at + i)] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  f[0] = 'B', f[1] = 'M';
  put(2, size, 4), put(10, 54, 4), put(14, 40, 4), put(18, static_cast<std::uint32_t>(width), 4);
  put(22, static_cast<std::uint32_t>(height), 4), put(26, 1, 2), put(28, 24, 2);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &f[static_cast<std::size_t>(54 + y * row + x * 3)];
      p[0] = static_cast<std::uint8_t>(x * 8), p[1] = static_cast<std::uint8_t>(y * 8), p[2] = static_cast<std::uint8_t>(x ^ y);
    }
  }
  return f;
}

// Every level's bytes, as the texture holds them.
std::vector<std::vector<std::uint8_t>> Levels(IDirect3DTexture8* texture) {
  std::vector<std::vector<std::uint8_t>> out;
  for (UINT l = 0; l < texture->GetLevelCount(); ++l) {
    D3DSURFACE_DESC desc{};
    texture->GetLevelDesc(l, &desc);
    D3DLOCKED_RECT locked{};
    EXPECT_EQ(texture->LockRect(l, &locked, nullptr, D3DLOCK_READONLY), D3D_OK);
    const auto* p = static_cast<const std::uint8_t*>(locked.pBits);
    out.emplace_back(p, p + desc.Size);
    texture->UnlockRect(l);
  }
  return out;
}

class TextureCacheFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = fs::temp_directory_path() / ("marwick3d-texture-cache-" + std::to_string(getpid()));
    fs::remove_all(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  // A fresh table (a new start) on the device, with the cache folder, loading the image.
  std::vector<std::vector<std::uint8_t>> Load(RecordingDevice& dev, int* hits, int* writes) {
    TextureTable table;
    table.cacheFolder = folder.string();
    table.Init(dev.d3d, dev.device, D3DFMT_X8R8G8B8, 0);
    const TextureRef ref = table.LoadFromMemory(image.data(), image.size(), "meadow.jpg", "Texture\\");
    EXPECT_TRUE(table.slots[ref.index].loaded);
    auto levels = Levels(table.slots[ref.index].texture);
    *hits = table.cacheHits;
    *writes = table.cacheWrites;
    table.Reset();
    return levels;
  }
  std::vector<fs::path> Files() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(folder)) out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
  }

  fs::path folder;
  std::vector<std::uint8_t> image = RampBmp(32, 16);
};
}  // namespace

TEST(TextureCacheFile, refuses_damaged_cut_foreign_and_stale_files) {
  const std::vector<std::uint8_t> good = WriteTextureCacheFile(kKey, SmallDxt3());
  CachedTexture read;
  std::string why;
  ASSERT_TRUE(ReadTextureCacheFile(good.data(), good.size(), kKey, &read, &why)) << why;
  EXPECT_EQ(read.width, 8u);
  EXPECT_EQ(read.levels, SmallDxt3().levels);

  auto flipped = [&](std::size_t at) {
    auto f = good;
    f[at] ^= 0x10;
    return f;
  };
  auto cut = [&](std::size_t size) { return std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size)); };
  TextureCacheKey otherVersion = kKey, otherEntry = kKey, otherDevice = kKey;
  ++otherVersion.encoderVersion;
  otherEntry.entryCrc ^= 1;
  otherDevice.maxSide = 1024;
  std::vector<std::uint8_t> longer = good;
  longer.push_back(0);
  const std::string png = "\x89PNG\r\n\x1a\n0000000000000000000000000000000000000000";
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    TextureCacheKey key;
  } bad[] = {
      {"a texel changed", flipped(60), kKey},
      {"the checksum changed", flipped(good.size() - 1), kKey},
      {"the width changed", flipped(8 + 20), kKey},
      {"the level count changed", flipped(8 + 32), kKey},
      {"cut before the checksum", cut(good.size() - 4), kKey},
      {"cut in the levels", cut(good.size() / 2), kKey},
      {"cut in the header", cut(20), kKey},
      {"empty", {}, kKey},
      {"a byte after the end", longer, kKey},
      {"another kind of file", std::vector<std::uint8_t>(png.begin(), png.end()), kKey},
      {"another encoder version", good, otherVersion},
      {"another archive entry", good, otherEntry},
      {"another device's size limit", good, otherDevice},
  };
  for (const auto& c : bad) {
    EXPECT_FALSE(ReadTextureCacheFile(c.bytes.data(), c.bytes.size(), c.key, &read, &why)) << c.what;
  }
}

TEST_F(TextureCacheFolder, a_second_start_takes_the_same_bytes_from_the_cache) {
  RecordingDevice dev;
  int hits = 0, writes = 0;
  const auto made = Load(dev, &hits, &writes);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(writes, 1);
  ASSERT_EQ(Files().size(), 1u);
  EXPECT_EQ(made.size(), 6u) << "32 x 16 down to 1 x 1";

  const auto cached = Load(dev, &hits, &writes);
  EXPECT_EQ(hits, 1);
  EXPECT_EQ(writes, 0);
  EXPECT_EQ(cached, made);
}

TEST_F(TextureCacheFolder, a_damaged_or_cut_file_is_ignored_and_rewritten) {
  RecordingDevice dev;
  int hits = 0, writes = 0;
  const auto made = Load(dev, &hits, &writes);
  const fs::path file = Files().at(0);
  const auto size = fs::file_size(file);
  for (int damage = 0; damage < 2; ++damage) {
    if (damage == 0) {
      std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
      f.seekp(static_cast<std::streamoff>(size / 2));
      f.put('\x55');
    } else {
      fs::resize_file(file, size - 3);
    }
    EXPECT_EQ(Load(dev, &hits, &writes), made) << damage;
    EXPECT_EQ(hits, 0) << damage;
    EXPECT_EQ(writes, 1) << "rewritten, " << damage;
    EXPECT_EQ(fs::file_size(file), size);
    Load(dev, &hits, &writes);
    EXPECT_EQ(hits, 1) << "trusted again after the rewrite, " << damage;
  }
}

TEST_F(TextureCacheFolder, the_folder_keeps_only_the_files_of_the_run) {
  RecordingDevice dev;
  int hits = 0, writes = 0;
  Load(dev, &hits, &writes);
  const fs::path kept = Files().at(0);
  // Another media version's file, and a half-written one of a process that died long ago.
  std::ofstream(folder / "0badf00d-10-0-2048-v1.tex") << kTextureCacheMagic << "old";
  const fs::path part = folder / "x.tex.999.part";
  std::ofstream(part) << kTextureCacheMagic.substr(0, 3);
  fs::last_write_time(part, fs::file_time_type::clock::now() - std::chrono::hours(1));
  // What is not a file of this cache stays, whatever its name.
  const fs::path thesis = folder / "thesis.tex";
  std::ofstream(thesis) << "\\documentclass{article}";
  const fs::path young = folder / "y.tex.0123abcd.part";
  std::ofstream(young) << kTextureCacheMagic;
  Load(dev, &hits, &writes);
  std::vector<fs::path> left{kept, thesis, young};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Files(), left);
}
