// Rectangles of pixels, for what has been drawn over a picture that is otherwise put together
// later (the scaled-up scene under the read-outs).
#pragma once

#include <vector>

// [x1, x2) x [y1, y2), rows counted from the top.
struct PixelRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool Empty() const { return x2 <= x1 || y2 <= y1; }
    bool Contains(const PixelRect& o) const {
        return o.x1 >= x1 && o.y1 >= y1 && o.x2 <= x2 && o.y2 <= y2;
    }
};

// The part of a width x height picture that none of `covered` reaches, as rectangles that do
// not overlap (bands of rows, each cut where the covered ones are).
std::vector<PixelRect> UncoveredRects(const std::vector<PixelRect>& covered, int width, int height);
