#include "picture_difference.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PictureDifference, IdenticalPicturesDifferNowhere) {
    const std::vector<std::uint32_t> a = {0xFF102030u, 0xFFFFFFFFu, 0xFF000000u};
    PictureDifference d;
    d.Add(a.data(), a.data(), a.size());
    EXPECT_EQ(d.pixels, 3u);
    EXPECT_EQ(d.differing, 0u);
    EXPECT_EQ(d.Mean(), 0.0);
    EXPECT_EQ(d.Percentile(0.99), 0);
    EXPECT_TRUE(WithinTolerance(d, PictureTolerance{}));
}

TEST(PictureDifference, APixelCountsItsLargestChannelAndIgnoresAlpha) {
    // red -3, green +7, blue 0, alpha 255 -> 0: the pixel differs by 7.
    const std::uint32_t a[] = {0xFF102030u}, b[] = {0x000D2730u};
    PictureDifference d;
    d.Add(a, b, 1);
    EXPECT_EQ(d.maximum, 7);
    EXPECT_DOUBLE_EQ(d.Mean(), 7.0);
}

TEST(PictureDifference, PercentileAndMeanOverManyPixels) {
    // 995 equal pixels, 5 that differ by 40: mean 0.2, p99 still 0, the maximum 40.
    std::vector<std::uint32_t> a(1000, 0xFF808080u), b = a;
    for (int i = 0; i < 5; ++i) b[static_cast<std::size_t>(i) * 100] = 0xFF808058u;
    PictureDifference d;
    d.Add(a.data(), b.data(), a.size());
    EXPECT_NEAR(d.Mean(), 0.2, 1e-9);
    EXPECT_EQ(d.Percentile(0.99), 0);
    EXPECT_EQ(d.Percentile(1.0), 40);
    EXPECT_EQ(d.maximum, 40);
    EXPECT_TRUE(WithinTolerance(d, PictureTolerance{}));
    // Twenty such pixels in a thousand move the 99th percentile and the mean past it.
    for (int i = 0; i < 20; ++i) b[static_cast<std::size_t>(i) * 50 + 1] = 0xFF808058u;
    PictureDifference worse;
    worse.Add(a.data(), b.data(), a.size());
    EXPECT_EQ(worse.Percentile(0.99), 40);
    EXPECT_FALSE(WithinTolerance(worse, PictureTolerance{}));
}

TEST(PictureDifference, BlocksKeepWhatCoversAnAreaAndLeaveOutDetail) {
    // 16 x 8: two 8 x 8 blocks. A checkerboard moved by one pixel differs by 255 at every pixel
    // but not at all in its blocks' averages; a darker right half moves one block by its full
    // shift, and a partial block at the edge (width 17) counts with the pixels it has.
    std::vector<std::uint32_t> a(16 * 8), b(16 * 8);
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 0; x < 16; ++x) {
            a[y * 16 + x] = ((x + y) % 2) ? 0xFFFFFFFFu : 0xFF000000u;
            b[y * 16 + x] = ((x + y + 1) % 2) ? 0xFFFFFFFFu : 0xFF000000u;
        }
    }
    PictureDifference pixels, blocks;
    pixels.Add(a.data(), b.data(), a.size());
    blocks.AddBlocks(a.data(), b.data(), 16, 8, 8);
    EXPECT_EQ(pixels.Percentile(0.99), 255);
    EXPECT_EQ(blocks.pixels, 2u);
    EXPECT_EQ(blocks.maximum, 0);

    std::vector<std::uint32_t> grey(17 * 8, 0xFF808080u), darker = grey;
    for (std::uint32_t y = 0; y < 8; ++y) {
        for (std::uint32_t x = 8; x < 17; ++x) darker[y * 17 + x] = 0xFF606060u;  // 32 darker
    }
    PictureDifference area;
    area.AddBlocks(grey.data(), darker.data(), 17, 8, 8);
    EXPECT_EQ(area.pixels, 3u);  // 8 + 8 + 1 columns
    EXPECT_EQ(area.differing, 2u);
    EXPECT_EQ(area.maximum, 32);
    PictureTolerance tolerance{255, 255, 31};
    EXPECT_FALSE(WithinTolerance(pixels, area, tolerance));
    tolerance.blockP99 = 32;
    EXPECT_TRUE(WithinTolerance(pixels, area, tolerance));
}

}  // namespace
