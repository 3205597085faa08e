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

}  // namespace
