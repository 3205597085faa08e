// picture_diff A.png B.png [MEAN_LIMIT P99_LIMIT]
// Prints the per-pixel difference of two pictures of the same size: for each pixel the
// largest of its three colour channels' absolute differences (0-255), then the mean, the
// 99th percentile and the maximum over all pixels. With limits, exits 1 when the mean or the
// 99th percentile is above its limit; 2 on a usage error or a picture that cannot be read.
#include <png.h>

#include <algorithm>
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
}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 5) {
    std::fputs("usage: picture_diff A.png B.png [MEAN_LIMIT P99_LIMIT]\n", stderr);
    return 2;
  }
  Picture a, b;
  if (!Read(argv[1], a) || !Read(argv[2], b)) return 2;
  if (a.width != b.width || a.height != b.height || a.rgb.empty()) {
    std::fprintf(stderr, "picture_diff: sizes differ (%ux%u and %ux%u)\n", a.width, a.height,
                 b.width, b.height);
    return 2;
  }
  std::vector<int> differences(a.rgb.size() / 3);
  double sum = 0;
  for (std::size_t p = 0; p < differences.size(); ++p) {
    int largest = 0;
    for (std::size_t c = 0; c < 3; ++c) {
      largest = std::max(largest, std::abs(int{a.rgb[p * 3 + c]} - int{b.rgb[p * 3 + c]}));
    }
    differences[p] = largest;
    sum += largest;
  }
  const double mean = sum / static_cast<double>(differences.size());
  std::vector<int> sorted = differences;
  const std::size_t at99 = (sorted.size() * 99) / 100;
  std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(at99), sorted.end());
  const int p99 = sorted[at99];
  const int largest = *std::max_element(differences.begin(), differences.end());
  std::printf("mean %.2f p99 %d max %d\n", mean, p99, largest);
  if (argc == 5) {
    const double meanLimit = std::atof(argv[3]);
    const double p99Limit = std::atof(argv[4]);
    if (mean > meanLimit || p99 > p99Limit) {
      std::printf("above the limits (mean %.2f, p99 %.0f)\n", meanLimit, p99Limit);
      return 1;
    }
  }
  return 0;
}
