#include "platform/ui/bmp_file_bytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {
// A headerless 2 x 1 bitmap: info header of `headerSize` bytes saying `colours` palette
// entries, then `between` bytes (palette, masks), then one padded row of pixels.
std::string Dib(std::uint32_t headerSize, int bitCount, std::uint32_t colours,
                std::uint32_t compression = 0, std::size_t between = 0) {
  std::string d(headerSize < 40 ? 40 : headerSize, '\0');
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int b = 0; b < 4; ++b) d[at + b] = static_cast<char>((v >> (8 * b)) & 0xFF);
  };
  put32(0, headerSize);
  put32(4, 2);
  put32(8, 1);
  d[12] = 1;
  d[14] = static_cast<char>(bitCount);
  put32(16, compression);
  put32(32, colours);
  d.resize(headerSize);
  d += std::string(between, '\x7f');
  d += std::string(8, '\x11');
  return d;
}

std::uint32_t Offset(const std::string& file) {
  return static_cast<std::uint8_t>(file[10]) | static_cast<std::uint8_t>(file[11]) << 8 |
         static_cast<std::uint8_t>(file[12]) << 16 | static_cast<std::uint32_t>(
             static_cast<std::uint8_t>(file[13])) << 24;
}

std::string Whole(const std::string& dib) {
  return platform::BmpFileBytes(reinterpret_cast<const unsigned char*>(dib.data()), dib.size());
}
}  // namespace

TEST(BmpFileBytes, a_headerless_bitmap_gets_its_file_header_with_the_pixel_offset) {
  const std::string file = Whole(Dib(40, 24, 0));
  ASSERT_EQ(file.size(), 14u + 40u + 8u);
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(Offset(file), 54u);
  EXPECT_EQ(static_cast<std::uint8_t>(file[2]), file.size());
  EXPECT_EQ(Offset(Whole(Dib(40, 8, 0, 0, 1024))), 14u + 40u + 256u * 4u);  // full palette implied
  EXPECT_EQ(Offset(Whole(Dib(40, 8, 3, 0, 12))), 14u + 40u + 12u);
  EXPECT_EQ(Offset(Whole(Dib(40, 32, 0, 3, 12))), 14u + 40u + 12u);  // bit-field masks
  EXPECT_EQ(Offset(Whole(Dib(124, 32, 0, 3))), 14u + 124u);
}

TEST(BmpFileBytes, a_whole_file_passes_and_anything_else_is_refused) {
  const std::string whole = "BM" + std::string(60, '\0');
  EXPECT_EQ(Whole(whole), whole);
  EXPECT_EQ(Whole(Dib(12, 24, 0)), "");   // too short for an info header
  EXPECT_EQ(Whole(Dib(41, 24, 0)), "");   // no such header size
  EXPECT_EQ(Whole(Dib(40, 7, 0)), "");    // no such bit count
  EXPECT_EQ(Whole(Dib(40, 8, 300, 0, 1200)), "");  // palette too large
  EXPECT_EQ(Whole(Dib(40, 8, 0, 0, 100)), "");     // palette longer than the data
  EXPECT_EQ(platform::BmpFileBytes(nullptr, 0), "");
}
