#include "platform/gfx/pixel_rects.h"

#include <algorithm>

std::vector<PixelRect> UncoveredRects(const std::vector<PixelRect>& covered, int width, int height) {
    std::vector<PixelRect> out;
    if (width <= 0 || height <= 0) return out;
    // Bands between every top and bottom edge: inside one, the same rectangles cover each row.
    std::vector<int> edges = {0, height};
    for (const PixelRect& r : covered) {
        if (r.Empty()) continue;
        edges.push_back(std::clamp(r.y1, 0, height));
        edges.push_back(std::clamp(r.y2, 0, height));
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
        const int y1 = edges[b], y2 = edges[b + 1];
        std::vector<std::pair<int, int>> spans;
        for (const PixelRect& r : covered) {
            if (!r.Empty() && r.y1 <= y1 && r.y2 >= y2) spans.emplace_back(r.x1, r.x2);
        }
        std::sort(spans.begin(), spans.end());
        int x = 0;
        for (const auto& [a, e] : spans) {
            if (a > x) out.push_back({x, y1, std::min(a, width), y2});
            x = std::max(x, e);
            if (x >= width) break;
        }
        if (x < width) out.push_back({x, y1, width, y2});
    }
    out.erase(std::remove_if(out.begin(), out.end(), [](const PixelRect& r) { return r.Empty(); }), out.end());
    return out;
}
