// picture_compare BEFORE AFTER [--mean M] [--p99 N] [--block-p99 N]
//
// Compares two PNG pictures, or every *.png of folder BEFORE with the file of the same name in
// folder AFTER, and prints per picture and over all of them the mean and 99th-percentile
// per-pixel difference (the largest of the red, green and blue differences, 0..255), the
// largest difference and the share of pixels that differ at all; then the same over 8 x 8
// blocks (the difference of their average colours). Exit status: 0 when the whole set is
// within the tolerance (by default mean <= 0.25 and p99 <= 2; the blocks' p99 only when
// --block-p99 is given), 1 when it is not, 2 when a picture is missing, unreadable or of
// another size, or for a usage error.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture_difference.h"

namespace {
namespace fs = std::filesystem;

struct Picture {
    std::uint32_t width = 0, height = 0;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB
};

// libpng's simplified reader: any PNG becomes 8-bit BGRA, which in memory is 0xAARRGGBB.
bool ReadPicture(const fs::path& path, Picture* out, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        *error = path.string() + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_BGRA;
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        png_image_free(&image);
        *error = path.string() + ": not a picture of a size this tool compares";
        return false;
    }
    out->width = image.width;
    out->height = image.height;
    out->pixels.assign(std::size_t{image.width} * image.height, 0);
    if (!png_image_finish_read(&image, nullptr, out->pixels.data(), 0, nullptr)) {
        *error = path.string() + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

bool ParseNumber(const char* text, double* out) {
    char* end = nullptr;
    *out = std::strtod(text, &end);
    return end != text && *end == '\0' && *out >= 0;
}

int Usage(const char* self) {
    std::fprintf(stderr, "usage: %s BEFORE AFTER [--mean M] [--p99 N] [--block-p99 N]  (two PNG files or two folders)\n",
                 self);
    return 2;
}

constexpr std::uint32_t kBlockSide = 8;

std::string Describe(const PictureDifference& pixels, const PictureDifference& blocks) {
    return DescribeDifference(pixels) + "  8x8 blocks: " + DescribeDifference(blocks);
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> paths;
    PictureTolerance tolerance;
    for (int i = 1; i < argc; ++i) {
        double v = 0;
        if (std::strcmp(argv[i], "--mean") == 0 && i + 1 < argc && ParseNumber(argv[i + 1], &v)) {
            tolerance.mean = v;
            ++i;
        } else if (std::strcmp(argv[i], "--p99") == 0 && i + 1 < argc && ParseNumber(argv[i + 1], &v) && v <= 255) {
            tolerance.p99 = static_cast<int>(v);
            ++i;
        } else if (std::strcmp(argv[i], "--block-p99") == 0 && i + 1 < argc && ParseNumber(argv[i + 1], &v) && v <= 255) {
            tolerance.blockP99 = static_cast<int>(v);
            ++i;
        } else if (argv[i][0] == '-') {
            return Usage(argv[0]);
        } else {
            paths.push_back(argv[i]);
        }
    }
    if (paths.size() != 2) return Usage(argv[0]);

    std::vector<std::pair<fs::path, fs::path>> pairs;
    std::error_code ec;
    if (fs::is_directory(paths[0], ec)) {
        for (const auto& entry : fs::directory_iterator(paths[0], ec)) {
            if (entry.path().extension() == ".png") pairs.push_back({entry.path(), fs::path(paths[1]) / entry.path().filename()});
        }
        std::sort(pairs.begin(), pairs.end());
        if (pairs.empty()) {
            std::fprintf(stderr, "%s: no .png files\n", paths[0].c_str());
            return 2;
        }
    } else {
        pairs.push_back({paths[0], paths[1]});
    }

    PictureDifference all, allBlocks;
    for (const auto& [before, after] : pairs) {
        Picture a, b;
        std::string error;
        if (!ReadPicture(before, &a, &error) || !ReadPicture(after, &b, &error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        if (a.width != b.width || a.height != b.height) {
            std::fprintf(stderr, "%s: %ux%u, but %s is %ux%u\n", before.c_str(), a.width, a.height, after.c_str(),
                         b.width, b.height);
            return 2;
        }
        PictureDifference one, blocks;
        one.Add(a.pixels.data(), b.pixels.data(), a.pixels.size());
        all.Add(a.pixels.data(), b.pixels.data(), a.pixels.size());
        blocks.AddBlocks(a.pixels.data(), b.pixels.data(), a.width, a.height, kBlockSide);
        allBlocks.AddBlocks(a.pixels.data(), b.pixels.data(), a.width, a.height, kBlockSide);
        std::printf("%-28s %s\n", before.filename().c_str(), Describe(one, blocks).c_str());
    }
    const bool ok = WithinTolerance(all, allBlocks, tolerance);
    std::printf("%-28s %s\n", "all", Describe(all, allBlocks).c_str());
    std::printf("tolerance: mean <= %.2f, p99 <= %d, blocks' p99 <= %d: %s\n", tolerance.mean, tolerance.p99,
                tolerance.blockP99, ok ? "within" : "EXCEEDED");
    return ok ? 0 : 1;
}
