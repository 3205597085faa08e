// The Windows build decodes JPEG with stb_image, Linux with libjpeg-turbo. Their inverse DCTs
// and colour conversions round differently, so a few pixels differ by a level or two: each
// JPEG the product ships and each layout the decoders take must agree within that. The figures
// (pixels that differ, mean and largest channel difference) are printed per file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/image_decoders.h"
#include "platform/gfx/d3dx/jpeg_encoder.h"
#include "platform/win32/gfx/jpeg_decoder_stb.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// What rounding explains: no channel off by more than this, and on average far less.
constexpr int kLargestChannelDifference = 3;
constexpr double kMeanChannelDifference = 0.3;  // dial_stone.jpg: 0.24 (one level on 70%)

struct Difference {
    std::size_t pixels = 0;  // pixels with any channel different
    int largest = 0;         // largest difference of one channel
    double mean = 0;         // mean difference over the red, green and blue channels
};

Difference Compare(const Image& a, const Image& b) {
    Difference d;
    std::uint64_t sum = 0;
    for (std::size_t i = 0; i < a.argb.size(); ++i) {
        if (a.argb[i] == b.argb[i]) continue;
        ++d.pixels;
        for (int shift = 0; shift < 32; shift += 8) {
            int ca = static_cast<int>((a.argb[i] >> shift) & 0xFF);
            int cb = static_cast<int>((b.argb[i] >> shift) & 0xFF);
            d.largest = std::max(d.largest, std::abs(ca - cb));
            sum += static_cast<std::uint64_t>(std::abs(ca - cb));
        }
    }
    if (!a.argb.empty()) d.mean = static_cast<double>(sum) / (3.0 * static_cast<double>(a.argb.size()));
    return d;
}

// Decodes with both and expects the same picture up to rounding.
void ExpectSamePixels(const Bytes& file, const std::string& name) {
    Image turbo;
    Image stb;
    std::string error;
    ASSERT_TRUE(DecodeJpeg(file.data(), file.size(), &turbo, &error)) << name << ": " << error;
    ASSERT_TRUE(DecodeJpegStb(file.data(), file.size(), &stb, &error)) << name << ": " << error;
    ASSERT_EQ(turbo.width, stb.width) << name;
    ASSERT_EQ(turbo.height, stb.height) << name;
    EXPECT_EQ(turbo.fileFormat, stb.fileFormat) << name;
    Difference d = Compare(turbo, stb);
    std::printf("  %-36s %4ux%-4u differing pixels %6zu (%4.1f%%), channel difference mean %.4f, "
                "largest %d\n",
                name.c_str(), turbo.width, turbo.height, d.pixels,
                100.0 * static_cast<double>(d.pixels) / static_cast<double>(turbo.argb.size()), d.mean,
                d.largest);
    EXPECT_LE(d.largest, kLargestChannelDifference) << name;
    EXPECT_LT(d.mean, kMeanChannelDifference) << name;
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

TEST(JpegDecodersAgree, EveryLayoutTheEncoderWrites) {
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
        ExpectSamePixels(file, c.name);
    }
}

TEST(JpegDecodersAgree, EveryShippedPicture) {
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
        ExpectSamePixels(file, std::filesystem::relative(path, media).string());
    }
}

TEST(JpegDecoderStb, RefusesWhatIsNotAWholeJpeg) {
    Bytes file;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(Scene(16, 16), {}, &file, &error)) << error;
    const std::size_t lengths[] = {0, 3, 20, 200};
    for (std::size_t length : lengths) {
        // A buffer of exactly the cut length, so ASan sees any read past it.
        Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        Image out;
        error.clear();
        EXPECT_FALSE(DecodeJpegStb(cut.data(), cut.size(), &out, &error)) << length;
        EXPECT_FALSE(error.empty()) << length;
        EXPECT_TRUE(out.argb.empty()) << length;
    }
    Bytes notJpeg = {'B', 'M', 0, 0, 0, 0};
    Image out;
    EXPECT_FALSE(DecodeJpegStb(notJpeg.data(), notJpeg.size(), &out, &error));
}

}  // namespace
