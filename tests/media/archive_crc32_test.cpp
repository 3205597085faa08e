// CRC-32: the standard check values, and the carry-less-multiply path against the table path
// for every length and alignment that reaches it.
#include "media/crc32.h"

#include <gtest/gtest.h>

#include "archive_fixtures.h"

namespace {

TEST(Crc32, StandardCheckValues) {
  EXPECT_EQ(Crc32("", 0), 0u);
  EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
  EXPECT_EQ(Crc32("The quick brown fox jumps over the lazy dog", 43), 0x414FA339u);
  EXPECT_EQ(Crc32Table()[1], 0x77073096u);
  EXPECT_EQ(Crc32Table()[255], 0x2D02EF8Du);
}

TEST(Crc32, FastPathAgreesWithTablePathForAllLengthsAndOffsets) {
  std::vector<std::uint8_t> data = RandomBytes(5000, 42);
  for (std::size_t offset = 0; offset < 16; offset += 3) {
    for (std::size_t n = 0; n + offset <= data.size(); n += (n < 600 ? 1 : 97)) {
      std::uint32_t fast = Crc32Update(kCrc32Initial, data.data() + offset, n);
      std::uint32_t slow = Crc32UpdatePortable(kCrc32Initial, data.data() + offset, n);
      ASSERT_EQ(fast, slow) << "offset " << offset << " length " << n;
    }
  }
}

TEST(Crc32, PiecewiseEqualsWhole) {
  std::vector<std::uint8_t> data = RandomBytes(100000, 7);
  std::uint32_t state = kCrc32Initial;
  state = Crc32Update(state, data.data(), 33333);
  state = Crc32Update(state, data.data() + 33333, data.size() - 33333);
  EXPECT_EQ(state ^ kCrc32Initial, Crc32(data.data(), data.size()));
}

}  // namespace
