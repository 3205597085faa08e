// What is left of a picture around the rectangles drawn over it: every pixel exactly once,
// either under a drawn rectangle or in one of the uncovered ones.
#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/pixel_rects.h"

TEST(PixelRects, the_uncovered_rectangles_and_the_covered_ones_tile_the_picture) {
    constexpr int kW = 12, kH = 9;
    const std::vector<std::vector<PixelRect>> cases = {
        {},
        {{0, 0, kW, kH}},
        {{2, 2, 5, 4}},
        {{2, 2, 6, 6}, {4, 4, 9, 8}},             // overlapping
        {{-3, -2, 3, 2}, {10, 7, 20, 20}},        // reaching off the picture
        {{3, 3, 3, 8}, {5, 6, 4, 7}},             // empty ones
        {{0, 0, kW, 1}, {0, 8, kW, 9}, {0, 0, 1, kH}, {11, 0, kW, kH}},  // a frame
        {{1, 1, 4, 8}, {4, 1, 8, 8}},             // touching
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        SCOPED_TRACE(c);
        const std::vector<PixelRect> out = UncoveredRects(cases[c], kW, kH);
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                auto inside = [x, y](const PixelRect& r) { return x >= r.x1 && x < r.x2 && y >= r.y1 && y < r.y2; };
                bool covered = false;
                for (const PixelRect& r : cases[c]) covered |= inside(r);
                int uncovered = 0;
                for (const PixelRect& r : out) uncovered += inside(r) ? 1 : 0;
                EXPECT_EQ(uncovered, covered ? 0 : 1) << x << "," << y;
            }
        }
        for (const PixelRect& r : out) {
            EXPECT_FALSE(r.Empty());
            EXPECT_TRUE((PixelRect{0, 0, kW, kH}.Contains(r)));
        }
    }
}
