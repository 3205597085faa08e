#include "picture_difference.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {
int Channel(std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFFu); }
}  // namespace

void PictureDifference::Add(const std::uint32_t* a, const std::uint32_t* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        int d = 0;
        for (int shift : {0, 8, 16}) d = std::max(d, std::abs(Channel(a[i], shift) - Channel(b[i], shift)));
        ++histogram[d];
        if (d != 0) ++differing;
        maximum = std::max(maximum, d);
    }
    pixels += count;
}

void PictureDifference::AddBlocks(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t width,
                                  std::uint32_t height, std::uint32_t side) {
    if (side == 0) return;
    for (std::uint32_t by = 0; by < height; by += side) {
        for (std::uint32_t bx = 0; bx < width; bx += side) {
            long sum[2][3] = {};
            long count = 0;
            for (std::uint32_t y = by; y < std::min(by + side, height); ++y) {
                for (std::uint32_t x = bx; x < std::min(bx + side, width); ++x) {
                    const std::size_t at = std::size_t{y} * width + x;
                    for (int c = 0; c < 3; ++c) {
                        sum[0][c] += Channel(a[at], 8 * c);
                        sum[1][c] += Channel(b[at], 8 * c);
                    }
                    ++count;
                }
            }
            int d = 0;
            for (int c = 0; c < 3; ++c) {
                const double average = std::fabs(static_cast<double>(sum[0][c] - sum[1][c])) / static_cast<double>(count);
                d = std::max(d, static_cast<int>(std::lround(average)));
            }
            ++histogram[d];
            if (d != 0) ++differing;
            maximum = std::max(maximum, d);
            ++pixels;
        }
    }
}

double PictureDifference::Mean() const {
    if (pixels == 0) return 0.0;
    double sum = 0.0;
    for (int v = 1; v < 256; ++v) sum += static_cast<double>(histogram[v]) * v;
    return sum / static_cast<double>(pixels);
}

int PictureDifference::Percentile(double fraction) const {
    if (pixels == 0) return 0;
    const double wanted = std::clamp(fraction, 0.0, 1.0) * static_cast<double>(pixels);
    std::uint64_t seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[v];
        if (static_cast<double>(seen) >= wanted) return v;
    }
    return 255;
}

bool WithinTolerance(const PictureDifference& pixels, const PictureTolerance& t) {
    return pixels.Mean() <= t.mean && pixels.Percentile(0.99) <= t.p99;
}

bool WithinTolerance(const PictureDifference& pixels, const PictureDifference& blocks, const PictureTolerance& t) {
    return WithinTolerance(pixels, t) && blocks.Percentile(0.99) <= t.blockP99;
}

std::string DescribeDifference(const PictureDifference& d) {
    char text[160];
    const double share = d.pixels ? 100.0 * static_cast<double>(d.differing) / static_cast<double>(d.pixels) : 0.0;
    std::snprintf(text, sizeof text, "mean %.4f  p99 %d  max %d  differing %.3f %%", d.Mean(),
                  d.Percentile(0.99), d.maximum, share);
    return text;
}
