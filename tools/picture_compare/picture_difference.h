// How far apart two pictures of the same size are, pixel by pixel: the difference of a pixel
// is the largest of its red, green and blue differences (0..255; alpha is not compared, a
// presented frame is opaque). The statistics are over every pixel of every pair compared.
//
// The same figures over blocks (AddBlocks): a block's difference is the largest of the
// differences of its average red, green and blue. Blocks leave out edges and fine detail that
// two rasterisers place differently, and keep what covers an area (a missing sky, a wrong light).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PictureDifference {
    std::uint64_t pixels = 0;          // pixels (or blocks) compared
    std::uint64_t differing = 0;       // pixels whose difference is not 0
    std::uint64_t histogram[256] = {}; // pixels per difference value
    int maximum = 0;

    // Adds one pair of pictures (0xAARRGGBB, rows top first); both hold `count` pixels.
    void Add(const std::uint32_t* a, const std::uint32_t* b, std::size_t count);
    // Adds one pair of width x height pictures as side x side blocks; a partial block at the
    // right or bottom edge counts with the pixels it has.
    void AddBlocks(const std::uint32_t* a, const std::uint32_t* b, std::uint32_t width, std::uint32_t height,
                   std::uint32_t side);
    double Mean() const;
    // The smallest difference that at least `fraction` (0..1) of the pixels do not exceed.
    int Percentile(double fraction) const;
};

// The tolerance a change that keeps "the same picture" must stay within.
struct PictureTolerance {
    double mean = 0.25;  // mean per-pixel difference, in 0..255 steps
    int p99 = 2;         // 99th percentile of the per-pixel difference
    int blockP99 = 255;  // 99th percentile of the blocks' difference (255: not judged)
};

bool WithinTolerance(const PictureDifference& pixels, const PictureTolerance& t);
bool WithinTolerance(const PictureDifference& pixels, const PictureDifference& blocks, const PictureTolerance& t);

// "mean 0.013  p99 0  max 37  differing 0.21 %" for reports.
std::string DescribeDifference(const PictureDifference& d);
