// picture_diff A.png B.png [MEAN_LIMIT P99_LIMIT BLOCK_P99_LIMIT]
// Prints how far two pictures of the same size are apart. Per pixel: the largest of its
// three colour channels' absolute differences (0-255); its mean, 99th percentile and maximum
// over all pixels. Per 8 x 8 block: the same of the blocks' average colours, which leaves
// out edges and fine detail two rasterisers place differently and keeps what covers an
// area (a missing sky, a wrong light). With limits, exits 1 when the per-pixel mean, the
// per-pixel 99th percentile or the blocks' 99th percentile is above its limit; 2 on a usage
// error or a picture that cannot be read.
#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
struct Picture {
  png_uint_32 width = 0;
  png_uint_32 height = 0;
  std::vector<png_byte> rgb;
};

bool Read(const char* path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path)) {
    std::fprintf(stderr, "picture_diff: %s: %s\n", path, image.message);
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  out.width = image.width;
  out.height = image.height;
  out.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "picture_diff: %s: %s\n", path, image.message);
    png_image_free(&image);
    return false;
  }
  return true;
}
struct Spread {
  double mean = 0;
  int p99 = 0;
  int max = 0;
};

// Differences of the average colours of side x side blocks (1: of the pixels); a partial
// block at the right or bottom edge counts with the pixels it has.
Spread PixelSpread(const Picture& a, const Picture& b, png_uint_32 side) {
  std::vector<int> differences;
  for (png_uint_32 by = 0; by < a.height; by += side) {
    for (png_uint_32 bx = 0; bx < a.width; bx += side) {
      double sum[2][3] = {};
      int count = 0;
      for (png_uint_32 y = by; y < std::min(by + side, a.height); ++y) {
        for (png_uint_32 x = bx; x < std::min(bx + side, a.width); ++x) {
          const std::size_t at = (std::size_t{y} * a.width + x) * 3;
          for (std::size_t c = 0; c < 3; ++c) {
            sum[0][c] += a.rgb[at + c];
            sum[1][c] += b.rgb[at + c];
          }
          ++count;
        }
      }
      int largest = 0;
      for (std::size_t c = 0; c < 3; ++c) {
        largest = std::max(largest, static_cast<int>(std::lround(std::fabs(sum[0][c] - sum[1][c]) / count)));
      }
      differences.push_back(largest);
    }
  }
  Spread spread;
  double total = 0;
  for (int d : differences) total += d;
  spread.mean = total / static_cast<double>(differences.size());
  spread.max = *std::max_element(differences.begin(), differences.end());
  const std::size_t at99 = (differences.size() * 99) / 100;
  std::nth_element(differences.begin(), differences.begin() + static_cast<std::ptrdiff_t>(at99),
                   differences.end());
  spread.p99 = differences[at99];
  return spread;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 6) {
    std::fputs("usage: picture_diff A.png B.png [MEAN_LIMIT P99_LIMIT BLOCK_P99_LIMIT]\n", stderr);
    return 2;
  }
  Picture a, b;
  if (!Read(argv[1], a) || !Read(argv[2], b)) return 2;
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) {
    std::fprintf(stderr, "picture_diff: sizes differ (%ux%u and %ux%u)\n", a.width, a.height,
                 b.width, b.height);
    return 2;
  }
  const Spread pixels = PixelSpread(a, b, 1);
  const Spread blocks = PixelSpread(a, b, 8);
  std::printf("mean %.2f p99 %d max %d, 8x8 blocks: mean %.2f p99 %d max %d\n", pixels.mean,
              pixels.p99, pixels.max, blocks.mean, blocks.p99, blocks.max);
  if (argc == 6) {
    const double meanLimit = std::atof(argv[3]);
    const double p99Limit = std::atof(argv[4]);
    const double blockLimit = std::atof(argv[5]);
    if (pixels.mean > meanLimit || pixels.p99 > p99Limit || blocks.p99 > blockLimit) {
      std::printf("above the limits (mean %.2f, p99 %.0f, blocks' p99 %.0f)\n", meanLimit,
                  p99Limit, blockLimit);
      return 1;
    }
  }
  return 0;
}
