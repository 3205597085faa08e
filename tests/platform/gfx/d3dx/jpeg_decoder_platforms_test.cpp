// Linux and Windows decode JPEG with the same stb_image source, but not the same code: a 64-bit
// build takes its SSE2 inverse DCT, colour conversion and upsampling, the 32-bit Windows build
// their plain C versions (jpeg_decoder_plain_c.cpp compiles it so here). Every layout the
// encoder writes and every JPEG the product ships must decode to identical pixels in both.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/image_decoders.h"
#include "platform/gfx/jpeg_encoder.h"

bool DecodeJpegPlainC(const std::uint8_t* data, std::size_t size, Image* out, std::string* error);

namespace {

using Bytes = std::vector<std::uint8_t>;

void ExpectIdenticalPixels(const Bytes& file, const std::string& name) {
    Image simd;
    Image plain;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), &simd, &error)) << name << ": " << error;
    ASSERT_TRUE(DecodeJpegPlainC(file.data(), file.size(), &plain, &error)) << name << ": " << error;
    ASSERT_EQ(simd.width, plain.width) << name;
    ASSERT_EQ(simd.height, plain.height) << name;
    EXPECT_EQ(simd.fileFormat, plain.fileFormat) << name;
    const auto first = std::mismatch(simd.argb.begin(), simd.argb.end(), plain.argb.begin());
    if (first.first != simd.argb.end()) {
        const auto at = static_cast<std::size_t>(first.first - simd.argb.begin());
        ADD_FAILURE() << name << ": pixel " << at % simd.width << "," << at / simd.width << " is " << std::hex
                      << *first.first << " with SSE2, " << *first.second << " in plain C";
    }
}

Image Scene(std::uint32_t w, std::uint32_t h) {
    Image img;
    img.width = w;
    img.height = h;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t r = (x * 255) / w, g = (y * 255) / h, b = ((x ^ y) * 13) & 0xFF;
            img.argb.push_back(0xFF000000u | (r << 16) | (g << 8) | b);
        }
    }
    return img;
}

TEST(JpegDecoderPlatforms, EveryLayoutTheEncoderWrites) {
    struct Case {
        const char* name;
        JpegEncodeOptions options;
        std::uint32_t w, h;
    };
    const Case cases[] = {
        {"baseline 4:2:0", {90, false, false, true}, 64, 48},
        {"baseline 4:4:4", {75, false, false, false}, 33, 17},
        {"progressive 4:2:0", {85, false, true, true}, 50, 31},
        {"greyscale", {90, true, false, true}, 40, 40},
        {"odd size 4:2:0", {60, false, false, true}, 7, 5},
    };
    for (const Case& c : cases) {
        Bytes file;
        std::string error;
        ASSERT_TRUE(EncodeJpeg(Scene(c.w, c.h), c.options, &file, &error)) << error;
        ExpectIdenticalPixels(file, c.name);
    }
}

TEST(JpegDecoderPlatforms, EveryShippedPicture) {
    const std::filesystem::path media = MARWICK_MEDIA_DIR;
    if (!std::filesystem::is_directory(media)) GTEST_SKIP() << "no media built in " << media;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(media)) {
        if (entry.path().extension() == ".jpg") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    ASSERT_FALSE(files.empty()) << "no .jpg under " << media;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        Bytes file{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        ExpectIdenticalPixels(file, std::filesystem::relative(path, media).string());
    }
    std::printf("  %zu shipped JPEG pictures: identical pixels with SSE2 and in plain C\n", files.size());
}

}  // namespace
