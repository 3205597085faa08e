#include "gpu_tables/texture_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "support/message_box_recorder.h"
#include "support/recording_device.h"

namespace {
// A 24-bit bottom-up BMP of one colour.
std::vector<std::uint8_t> Bmp(int width, int height, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  const int row = (width * 3 + 3) / 4 * 4;
  const std::uint32_t size = 54 + static_cast<std::uint32_t>(row * height);
  std::vector<std::uint8_t> f(size, 0);
  auto put32 = [&](int at, std::uint32_t v) { std::memcpy(&f[static_cast<std::size_t>(at)], &v, 4); };
  auto put16 = [&](int at, std::uint16_t v) { std::memcpy(&f[static_cast<std::size_t>(at)], &v, 2); };
  f[0] = 'B', f[1] = 'M';
  put32(2, size);
  put32(10, 54);
  put32(14, 40);
  put32(18, static_cast<std::uint32_t>(width));
  put32(22, static_cast<std::uint32_t>(height));
  put16(26, 1);
  put16(28, 24);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &f[static_cast<std::size_t>(54 + y * row + x * 3)];
      p[0] = b, p[1] = g, p[2] = r;
    }
  }
  return f;
}

// The format argument of the last CreateTexture the device saw.
DWORD LastCreatedFormat(const RecordingControl& rec) {
  const RecordedCall* call = rec.Last("CreateTexture");
  return call ? call->args[4] : 0;
}

struct Table {
  std::unique_ptr<TextureTable> table = std::make_unique<TextureTable>();
};
}  // namespace

TEST(TextureTable, compressed_unless_the_name_marks_alpha) {
  RecordingDevice dev;
  Table t;
  t.table->Init(dev.d3d, dev.device, D3DFMT_X8R8G8B8, 0);
  EXPECT_TRUE(t.table->compressionAvailable);
  EXPECT_EQ(t.table->compressedFormat, D3DFMT_DXT3);  // DXT3 before DXT1 and DXT5
  EXPECT_EQ(t.table->fallbackFormat, D3DFMT_A1R5G5B5);
  const auto image = Bmp(8, 8, 200, 100, 50);
  const struct { const char* name; bool compressed; } cases[] = {
      {"corona.tga", false}, {"moon.TGA", false}, {"sky.dds", false},
      {"spheremap2.bmp", true}, {"digit_0.JPG", true},
  };
  for (const auto& c : cases) {
    const TextureRef ref = t.table->LoadFromMemory(image.data(), image.size(), c.name, "Texture\\");
    EXPECT_GE(ref.index, 0) << c.name;
    EXPECT_STREQ(ref.second, c.name);
    EXPECT_EQ(LastCreatedFormat(dev.rec) == D3DFMT_DXT3, c.compressed) << c.name;
  }
  t.table->Reset();
}

TEST(TextureTable, a_device_without_compression_keeps_every_own_format) {
  RecordingDevice dev(640, 480, [](RecordingControl& rec) {
    rec.textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R5G6B5};
  });
  Table t;
  t.table->Init(dev.d3d, dev.device, D3DFMT_X8R8G8B8, 0);
  EXPECT_FALSE(t.table->compressionAvailable);
  EXPECT_EQ(t.table->fallbackFormat, D3DFMT_R5G6B5);  // no A1R5G5B5 either
  const auto image = Bmp(4, 4, 1, 2, 3);
  const TextureRef ref = t.table->LoadFromMemory(image.data(), image.size(), "stone.bmp", "Texture\\");
  EXPECT_EQ(ref.index, 0);
  EXPECT_NE(LastCreatedFormat(dev.rec), static_cast<DWORD>(D3DFMT_DXT3));
  t.table->Reset();
}

TEST(TextureTable, an_undecodable_image_warns_once_and_binds_as_an_empty_stage) {
  RecordingDevice dev;
  MessageBoxRecorder boxes;
  Table t;
  t.table->Init(dev.d3d, dev.device, D3DFMT_X8R8G8B8, 77);
  const std::uint8_t junk[] = {1, 2, 3, 4, 5, 6, 7, 8};
  const TextureRef ref = t.table->LoadFromMemory(junk, sizeof junk, "broken.jpg", "Texture\\");
  EXPECT_EQ(ref.index, 0);
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            "Texture broken.jpg not loaded. There why some objects will be white color.");
  EXPECT_EQ(boxes.shown()[0].caption, "Warning!");
  EXPECT_EQ(boxes.shown()[0].owner, 77u);
  EXPECT_EQ(boxes.shown()[0].type, MB_ICONWARNING);
  dev.rec.Clear();
  t.table->Bind(2, ref);
  const RecordedCall* set = dev.rec.Last("SetTexture");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->args[0], 2u);
  EXPECT_EQ(set->args[1], 0u);  // no texture
  t.table->Reset();
}

TEST(TextureTable, out_of_video_memory_has_its_own_warning_and_the_retry_is_reduced) {
  // Room for a reduced 256 x 256 16-bit chain, not for the full picture.
  RecordingDevice dev(640, 480, [](RecordingControl& rec) { rec.textureMemoryBytes = 200 * 1024; });
  MessageBoxRecorder boxes;
  Table t;
  t.table->Init(dev.d3d, dev.device, D3DFMT_X8R8G8B8, 0);
  const auto big = Bmp(512, 512, 10, 20, 30);
  const TextureRef ok = t.table->LoadFromMemory(big.data(), big.size(), "meadow.bmp", "Texture\\");
  EXPECT_TRUE(boxes.shown().empty());
  EXPECT_TRUE(t.table->slots[ok.index].loaded);
  const RecordedCall* retry = dev.rec.Last("CreateTexture");
  ASSERT_NE(retry, nullptr);
  EXPECT_EQ(retry->args[0], 256u);
  EXPECT_EQ(retry->args[4], static_cast<DWORD>(D3DFMT_A1R5G5B5));

  dev.rec.resourceResult = D3DERR_OUTOFVIDEOMEMORY;
  t.table->LoadFromMemory(big.data(), big.size(), "hill.bmp", "Texture\\");
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].text,
            "Not enought video memory to load hill.bmp. There why some objects will be white color.");
  dev.rec.resourceResult = D3D_OK;
  t.table->Reset();
}

TEST(TextureTable, no_device_no_slot_and_binds_follow_the_rules) {
  RecordingDevice dev;
  Table t;
  const auto image = Bmp(2, 2, 9, 9, 9);
  EXPECT_EQ(t.table->LoadFromMemory(image.data(), image.size(), "a.bmp", "x").index, -1);
  EXPECT_EQ(t.table->count, 0);

  t.table->Init(dev.d3d, dev.device, D3DFMT_X8R8G8B8, 0);
  const TextureRef ref = t.table->LoadFromMemory(image.data(), image.size(), "a.bmp", "x");
  dev.rec.Clear();
  t.table->Bind(8, ref);  // stage out of range
  TextureRef beyond = ref;
  beyond.index = 5;
  t.table->Bind(0, beyond);  // index never handed out
  EXPECT_EQ(dev.rec.Count("SetTexture"), 0u);
  t.table->Bind(3, TextureRef{});  // -1 empties the stage
  ASSERT_EQ(dev.rec.Count("SetTexture"), 1u);
  EXPECT_EQ(dev.rec.Last("SetTexture")->args[0], 3u);

  t.table->Bind(0, ref);
  EXPECT_NE(dev.rec.Last("SetTexture")->args[1], 0u);
  t.table->ReleaseAll();
  t.table->Bind(0, ref);
  EXPECT_EQ(dev.rec.Last("SetTexture")->args[1], 0u);  // released: an empty stage
  EXPECT_EQ(t.table->count, 1);
  EXPECT_STREQ(t.table->slots[0].name, "a.bmp");
  t.table->Reset();
}

TEST(TextureTable, the_thousand_and_first_texture_is_refused) {
  RecordingDevice dev;
  Table t;
  t.table->Init(dev.d3d, dev.device, D3DFMT_X8R8G8B8, 0);
  const auto image = Bmp(1, 1, 5, 5, 5);
  for (int i = 0; i < TextureTable::kCapacity; ++i) {
    ASSERT_EQ(t.table->LoadFromMemory(image.data(), image.size(), "p.bmp", "x").index, i);
  }
  EXPECT_EQ(t.table->LoadFromMemory(image.data(), image.size(), "p.bmp", "x").index, -1);
  EXPECT_EQ(t.table->count, TextureTable::kCapacity);
  t.table->Reset();
}
