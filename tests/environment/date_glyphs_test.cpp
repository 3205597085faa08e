#include "environment/date_glyphs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "media/media_file.h"

namespace {
constexpr int kSide = 60;

std::vector<std::int32_t> ShippedCells() {
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  MediaFile file(archive, "Data/grass.egr");
  std::vector<std::int32_t> cells;
  if (file && file.size() == kSide * kSide * 4) {
    cells.resize(kSide * kSide);
    std::memcpy(cells.data(), file.data(), file.size());
  }
  return cells;
}
}  // namespace

TEST(DateGlyphs, planting_3_october_2005_into_an_empty_banner_gives_the_shipped_cells) {
  const std::vector<std::int32_t> shipped = ShippedCells();
  ASSERT_EQ(shipped.size(), static_cast<std::size_t>(kSide * kSide)) << "Data/grass.egr not in the archive";
  std::vector<std::int32_t> cells = shipped;
  for (int row = 5; row <= 9; ++row) {
    for (int col = 4; col <= 55; ++col) cells[col + row * kSide] = kBannerCell;
  }
  ASSERT_NE(cells, shipped);  // the banner was really emptied
  const int year[4] = {2, 0, 0, 5};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(WriteDigitGlyph(cells.data(), kSide, kSide, year[i], kYearColumns[i], kBannerRow));
  }
  ASSERT_TRUE(WriteMonthGlyphs(cells.data(), kSide, kSide, 10));
  ASSERT_TRUE(WriteDigitGlyph(cells.data(), kSide, kSide, 0, kDayTensColumn, kBannerRow));
  ASSERT_TRUE(WriteDigitGlyph(cells.data(), kSide, kSide, 3, kDayUnitsColumn, kBannerRow));
  EXPECT_EQ(cells, shipped);
}

TEST(DateGlyphs, a_digit_fills_its_block_turned_by_180_degrees) {
  std::vector<std::int32_t> cells(kSide * kSide, 0);
  ASSERT_TRUE(WriteDigitGlyph(cells.data(), kSide, kSide, 7, 10, 5));
  // "...#/...#/..#./.#../####": the bar of the 7 is the block's last row (towards -z).
  for (int c = 10; c < 14; ++c) EXPECT_EQ(cells[c + 9 * kSide], kLetteringCell);
  EXPECT_EQ(cells[13 + 5 * kSide], kLetteringCell);
  EXPECT_EQ(cells[10 + 5 * kSide], kBannerCell);
  EXPECT_EQ(cells[14 + 5 * kSide], 0);  // outside the block: untouched
  const std::vector<std::int32_t> once = cells;
  WriteDigitGlyph(cells.data(), kSide, kSide, 7, 10, 5);
  EXPECT_EQ(cells, once);  // planting twice leaves the same cells
}

TEST(DateGlyphs, out_of_range_values_write_nothing_and_edges_are_never_passed) {
  std::vector<std::int32_t> cells(kSide * kSide, 0);
  const std::vector<std::int32_t> before = cells;
  EXPECT_FALSE(WriteDigitGlyph(cells.data(), kSide, kSide, 10, 4, 5));
  EXPECT_FALSE(WriteDigitGlyph(cells.data(), kSide, kSide, -1, 4, 5));
  EXPECT_FALSE(WriteMonthGlyphs(cells.data(), kSide, kSide, 0));
  EXPECT_FALSE(WriteMonthGlyphs(cells.data(), kSide, kSide, 13));
  EXPECT_EQ(cells, before);
  // A block hanging over the map's corner writes only the cells inside it.
  std::vector<std::int32_t> small(4 * 4, 0);
  EXPECT_TRUE(WriteDigitGlyph(small.data(), 4, 4, 8, 2, 2));
  EXPECT_EQ(small[2 + 2 * 4], kLetteringCell);  // "####" begins the block
  EXPECT_EQ(small[3 + 3 * 4], kBannerCell);     // "#..#": its second cell is ground
  EXPECT_EQ(small[0], 0);
}
