// Image decoders: every supported layout decodes to the picture it was written from, and
// damaged files are refused (ASan checks that refusing never reads past the buffer: each
// truncated file is copied into a buffer of exactly its own length).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/image_decoders.h"
#include "platform/gfx/jpeg_encoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Image Pattern(std::uint32_t w, std::uint32_t h, bool alpha) {
    Image img;
    img.width = w;
    img.height = h;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t a = alpha ? (x * 37 + y * 11) & 0xFF : 0xFF;
            img.argb.push_back((a << 24) | (((x * 40) & 0xFF) << 16) | (((y * 50) & 0xFF) << 8) | ((x * y * 7 + 3) & 0xFF));
        }
    }
    return img;
}

void Put16(Bytes* b, unsigned v) {
    b->push_back(static_cast<std::uint8_t>(v));
    b->push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(Bytes* b, std::uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

// ---- a minimal TGA writer -----------------------------------------------------------------

enum class TgaKind { True24, True32, True16, True15, Grey8, Mapped24, Mapped32 };

struct TgaOptions {
    TgaKind kind = TgaKind::True24;
    bool rle = false;
    bool topDown = false;
    bool rightToLeft = false;
    std::uint8_t idLength = 0;
};

unsigned Bits(TgaKind k) {
    switch (k) {
        case TgaKind::True24: return 24;
        case TgaKind::True32: return 32;
        case TgaKind::True16: return 16;
        case TgaKind::True15: return 15;
        default: return 8;
    }
}

// Colour-mapped and grey pictures use a pattern their format can hold: a 256-entry palette
// of Pattern colours and indices x + y * w (mod 256).
Bytes StoredPixel(const TgaOptions& o, std::uint32_t c, std::uint32_t index) {
    Bytes p;
    switch (o.kind) {
        case TgaKind::True24: p = {Bytes::value_type(c), Bytes::value_type(c >> 8), Bytes::value_type(c >> 16)}; break;
        case TgaKind::True32: p = {Bytes::value_type(c), Bytes::value_type(c >> 8), Bytes::value_type(c >> 16), Bytes::value_type(c >> 24)}; break;
        case TgaKind::True16:
        case TgaKind::True15: {
            unsigned v = ((c >> 19) & 31) << 10 | ((c >> 11) & 31) << 5 | ((c >> 3) & 31) | ((c >> 31) ? 0x8000 : 0);
            Put16(&p, v);
            break;
        }
        case TgaKind::Grey8: p = {Bytes::value_type(c & 0xFF)}; break;
        default: p = {Bytes::value_type(index)}; break;
    }
    return p;
}

Bytes WriteTga(const Image& img, const TgaOptions& o, const std::vector<std::uint32_t>& palette = {}) {
    Bytes b;
    bool mapped = o.kind == TgaKind::Mapped24 || o.kind == TgaKind::Mapped32;
    unsigned type = mapped ? 1 : (o.kind == TgaKind::Grey8 ? 3 : 2);
    b.push_back(o.idLength);
    b.push_back(mapped ? 1 : 0);
    b.push_back(static_cast<std::uint8_t>(type + (o.rle ? 8 : 0)));
    Put16(&b, 0);
    Put16(&b, mapped ? static_cast<unsigned>(palette.size()) : 0);
    b.push_back(mapped ? (o.kind == TgaKind::Mapped32 ? 32 : 24) : 0);
    Put16(&b, 0);
    Put16(&b, 0);
    Put16(&b, img.width);
    Put16(&b, img.height);
    b.push_back(static_cast<std::uint8_t>(Bits(o.kind)));
    unsigned alphaBits = o.kind == TgaKind::True32 ? 8 : (o.kind == TgaKind::True16 ? 1 : 0);
    b.push_back(static_cast<std::uint8_t>(alphaBits | (o.topDown ? 0x20 : 0) | (o.rightToLeft ? 0x10 : 0)));
    for (unsigned i = 0; i < o.idLength; ++i) b.push_back(0xEE);
    for (std::uint32_t c : palette) {
        b.push_back(Bytes::value_type(c));
        b.push_back(Bytes::value_type(c >> 8));
        b.push_back(Bytes::value_type(c >> 16));
        if (o.kind == TgaKind::Mapped32) b.push_back(Bytes::value_type(c >> 24));
    }
    std::vector<Bytes> pixels;
    for (std::uint32_t fy = 0; fy < img.height; ++fy) {
        std::uint32_t y = o.topDown ? fy : img.height - 1 - fy;
        for (std::uint32_t fx = 0; fx < img.width; ++fx) {
            std::uint32_t x = o.rightToLeft ? img.width - 1 - fx : fx;
            pixels.push_back(StoredPixel(o, img.At(x, y), (x + y * img.width) & 0xFF));
        }
    }
    if (!o.rle) {
        for (auto& p : pixels) b.insert(b.end(), p.begin(), p.end());
        return b;
    }
    // Runs of equal pixels become run packets, everything else raw packets; packets cross rows.
    std::size_t i = 0;
    while (i < pixels.size()) {
        std::size_t run = 1;
        while (i + run < pixels.size() && run < 128 && pixels[i + run] == pixels[i]) ++run;
        if (run > 1) {
            b.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            b.insert(b.end(), pixels[i].begin(), pixels[i].end());
            i += run;
            continue;
        }
        std::size_t raw = 1;
        while (i + raw < pixels.size() && raw < 128 && pixels[i + raw] != pixels[i + raw - 1]) ++raw;
        b.push_back(static_cast<std::uint8_t>(raw - 1));
        for (std::size_t k = 0; k < raw; ++k) b.insert(b.end(), pixels[i + k].begin(), pixels[i + k].end());
        i += raw;
    }
    return b;
}

// What a TGA of that kind holds when written from img.
Image Expected(const Image& img, TgaKind kind, const std::vector<std::uint32_t>& palette) {
    Image e = img;
    for (std::uint32_t y = 0; y < img.height; ++y) {
        for (std::uint32_t x = 0; x < img.width; ++x) {
            std::uint32_t& c = e.argb[y * img.width + x];
            auto expand5 = [](std::uint32_t v) { return (v << 3) | (v >> 2); };
            switch (kind) {
                case TgaKind::True24: c |= 0xFF000000u; break;
                case TgaKind::True32: break;
                case TgaKind::True16:
                case TgaKind::True15: {
                    std::uint32_t a = kind == TgaKind::True15 || (c >> 31) ? 0xFF : 0;
                    c = a << 24 | expand5((c >> 19) & 31) << 16 | expand5((c >> 11) & 31) << 8 | expand5((c >> 3) & 31);
                    break;
                }
                case TgaKind::Grey8: c = 0xFF000000u | (c & 0xFF) * 0x010101u; break;
                case TgaKind::Mapped24: c = palette[(x + y * img.width) & 0xFF] | 0xFF000000u; break;
                case TgaKind::Mapped32: c = palette[(x + y * img.width) & 0xFF]; break;
            }
        }
    }
    return e;
}

// Decodes from a heap copy of exactly the given length, so any over-read is caught by ASan.
bool DecodeExact(bool (*decode)(const std::uint8_t*, std::size_t, Image*, std::string*), const Bytes& file,
                 std::size_t length, Image* out, std::string* error) {
    std::unique_ptr<std::uint8_t[]> copy(new std::uint8_t[length == 0 ? 1 : length]);
    std::copy(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length), copy.get());
    return decode(copy.get(), length, out, error);
}

void ExpectSameImage(const Image& expected, const Image& actual) {
    ASSERT_EQ(expected.width, actual.width);
    ASSERT_EQ(expected.height, actual.height);
    ASSERT_EQ(expected.argb.size(), actual.argb.size());
    for (std::size_t i = 0; i < expected.argb.size(); ++i) {
        ASSERT_EQ(expected.argb[i], actual.argb[i]) << "pixel " << i % expected.width << "," << i / expected.width;
    }
}

std::vector<std::uint32_t> Palette() {
    std::vector<std::uint32_t> p;
    for (std::uint32_t i = 0; i < 256; ++i) p.push_back(((i * 3) & 0xFF) << 24 | (i << 16) | ((255 - i) << 8) | ((i * 7) & 0xFF));
    return p;
}

// ---- TGA ------------------------------------------------------------------------------------

TEST(TgaDecoder, every_depth_and_origin_decodes_to_the_written_picture) {
    struct Case { TgaKind kind; D3DFORMAT format; };
    const Case cases[] = {
        {TgaKind::True24, D3DFMT_X8R8G8B8}, {TgaKind::True32, D3DFMT_A8R8G8B8}, {TgaKind::True16, D3DFMT_A1R5G5B5},
        {TgaKind::True15, D3DFMT_X1R5G5B5}, {TgaKind::Grey8, D3DFMT_X8R8G8B8},  {TgaKind::Mapped24, D3DFMT_X8R8G8B8},
        {TgaKind::Mapped32, D3DFMT_A8R8G8B8},
    };
    // Runs of equal pixels on the left half so the RLE writer makes run packets too.
    Image img = Pattern(7, 5, true);
    for (std::uint32_t y = 0; y < 5; ++y) for (std::uint32_t x = 0; x < 3; ++x) img.argb[y * 7 + x] = 0x80112233u;
    const auto palette = Palette();
    for (const Case& c : cases) {
        for (int variant = 0; variant < 8; ++variant) {
            TgaOptions o{c.kind, (variant & 1) != 0, (variant & 2) != 0, (variant & 4) != 0, 3};
            SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " variant " << variant);
            bool mapped = c.kind == TgaKind::Mapped24 || c.kind == TgaKind::Mapped32;
            Bytes file = WriteTga(img, o, mapped ? palette : std::vector<std::uint32_t>{});
            Image out;
            std::string error;
            ASSERT_TRUE(DecodeExact(DecodeTga, file, file.size(), &out, &error)) << error;
            ExpectSameImage(Expected(img, c.kind, palette), out);
            EXPECT_EQ(out.fileFormat, c.format);
        }
    }
}

TEST(TgaDecoder, every_truncation_is_refused_without_reading_past_the_end) {
    for (bool rle : {false, true}) {
        Bytes file = WriteTga(Pattern(9, 4, true), TgaOptions{TgaKind::True32, rle, false, false, 2});
        for (std::size_t len = 0; len < file.size(); ++len) {
            Image out;
            std::string error;
            EXPECT_FALSE(DecodeExact(DecodeTga, file, len, &out, &error)) << "length " << len;
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(out.argb.empty());
        }
    }
}

TEST(TgaDecoder, damaged_headers_and_packets_are_refused_with_a_reason) {
    const Bytes good = WriteTga(Pattern(4, 4, false), TgaOptions{TgaKind::True24, true});
    struct Damage { const char* what; std::size_t offset; std::uint8_t value; const char* reason; };
    const Damage damages[] = {
        {"image type 4", 2, 4, "unsupported image type"},
        {"image type 12", 2, 12, "unsupported image type"},
        {"zero width", 12, 0, "bad picture size"},
        {"depth 20", 16, 20, "unsupported true-colour depth"},
        {"interleave bits", 17, 0xC0, "interleaved"},
        {"colour-map type 2", 1, 2, "bad colour-map type"},
        {"first packet runs past the picture", 18, 0xFF, "runs past the picture"},
    };
    for (const Damage& d : damages) {
        Bytes file = good;
        file[d.offset] = d.value;
        if (d.offset == 12) file[13] = 0;
        Image out;
        std::string error;
        EXPECT_FALSE(DecodeExact(DecodeTga, file, file.size(), &out, &error)) << d.what;
        EXPECT_NE(error.find(d.reason), std::string::npos) << d.what << ": " << error;
    }
    // A colour-mapped picture whose map does not fit 8-bit indices.
    Bytes mapped = WriteTga(Pattern(2, 2, false), TgaOptions{TgaKind::Mapped24}, Palette());
    mapped[3] = 1;  // first entry 1 + 256 entries
    Image out;
    std::string error;
    EXPECT_FALSE(DecodeExact(DecodeTga, mapped, mapped.size(), &out, &error));
    EXPECT_NE(error.find("colour map"), std::string::npos) << error;
}

TEST(TgaDecoder, a_huge_declared_size_with_little_data_is_refused_before_allocating) {
    Bytes file = WriteTga(Pattern(1, 1, false), TgaOptions{TgaKind::True24, true});
    file[12] = 0x00; file[13] = 0x20;  // 8192 wide
    file[14] = 0x00; file[15] = 0x20;  // 8192 high
    Image out;
    std::string error;
    EXPECT_FALSE(DecodeExact(DecodeTga, file, file.size(), &out, &error));
    EXPECT_NE(error.find("truncated"), std::string::npos) << error;
}

// ---- BMP ------------------------------------------------------------------------------------

struct BmpOptions {
    unsigned bits = 24;
    bool topDown = false;
    unsigned infoSize = 40;
    bool alphaMask = false;  // 32-bit BI_BITFIELDS with an alpha mask (needs infoSize >= 56)
};

Bytes WriteBmp(const Image& img, const BmpOptions& o) {
    Bytes b = {'B', 'M'};
    std::size_t stride = (img.width * (o.bits / 8) + 3) & ~std::size_t{3};
    bool masks = o.alphaMask;
    std::uint32_t headerEnd = 14 + o.infoSize + ((masks && o.infoSize == 40) ? 12 : 0);
    Put32(&b, static_cast<std::uint32_t>(headerEnd + stride * img.height));
    Put32(&b, 0);
    Put32(&b, headerEnd);
    Put32(&b, o.infoSize);
    Put32(&b, img.width);
    Put32(&b, o.topDown ? static_cast<std::uint32_t>(-static_cast<std::int32_t>(img.height)) : img.height);
    Put16(&b, 1);
    Put16(&b, o.bits);
    Put32(&b, masks ? 3 : 0);
    for (int i = 0; i < 5; ++i) Put32(&b, 0);
    if (masks) {
        Put32(&b, 0x00FF0000u);
        Put32(&b, 0x0000FF00u);
        Put32(&b, 0x000000FFu);
        if (o.infoSize >= 56) Put32(&b, 0xFF000000u);
    }
    while (b.size() < headerEnd) b.push_back(0);
    for (std::uint32_t fy = 0; fy < img.height; ++fy) {
        std::uint32_t y = o.topDown ? fy : img.height - 1 - fy;
        std::size_t start = b.size();
        for (std::uint32_t x = 0; x < img.width; ++x) {
            std::uint32_t c = img.At(x, y);
            b.push_back(Bytes::value_type(c));
            b.push_back(Bytes::value_type(c >> 8));
            b.push_back(Bytes::value_type(c >> 16));
            if (o.bits == 32) b.push_back(Bytes::value_type(c >> 24));
        }
        while (b.size() - start < stride) b.push_back(0);
    }
    return b;
}

TEST(BmpDecoder, layouts_decode_to_the_written_picture) {
    struct Case { BmpOptions options; bool keepsAlpha; };
    const Case cases[] = {
        {{24, false, 40, false}, false}, {{24, true, 40, false}, false}, {{32, false, 40, false}, false},
        {{32, true, 40, false}, false},  {{32, false, 108, true}, true}, {{32, true, 124, true}, true},
        {{24, false, 124, false}, false},
    };
    const Image img = Pattern(5, 3, true);  // width 5: 24-bit rows need padding
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "bits " << c.options.bits << " top-down " << c.options.topDown
                                        << " header " << c.options.infoSize);
        Bytes file = WriteBmp(img, c.options);
        Image out;
        std::string error;
        ASSERT_TRUE(DecodeExact(DecodeBmp, file, file.size(), &out, &error)) << error;
        Image expected = img;
        if (!c.keepsAlpha) for (auto& px : expected.argb) px |= 0xFF000000u;
        ExpectSameImage(expected, out);
        EXPECT_EQ(out.fileFormat, c.keepsAlpha ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8);
    }
}

TEST(BmpDecoder, every_truncation_and_unsupported_layout_is_refused) {
    Bytes file = WriteBmp(Pattern(4, 3, false), BmpOptions{24});
    for (std::size_t len = 0; len < file.size(); ++len) {
        Image out;
        std::string error;
        EXPECT_FALSE(DecodeExact(DecodeBmp, file, len, &out, &error)) << "length " << len;
        EXPECT_FALSE(error.empty());
    }
    struct Damage { const char* what; std::size_t offset; std::uint8_t value; const char* reason; };
    const Damage damages[] = {
        {"8-bit palette", 28, 8, "only 24- and 32-bit"},
        {"RLE compression", 30, 1, "unsupported compression"},
        {"two planes", 26, 2, "plane count"},
        {"pixel offset past the end", 10, 0xF0, "truncated pixel data"},
        {"header size 64 is not a known header", 14, 20, "unsupported info header"},
        {"not BM", 1, 'A', "signature"},
    };
    for (const Damage& d : damages) {
        Bytes bad = file;
        bad[d.offset] = d.value;
        Image out;
        std::string error;
        EXPECT_FALSE(DecodeExact(DecodeBmp, bad, bad.size(), &out, &error)) << d.what;
        EXPECT_NE(error.find(d.reason), std::string::npos) << d.what << ": " << error;
    }
}

// ---- JPEG -----------------------------------------------------------------------------------

Image Smooth(std::uint32_t w, std::uint32_t h) {
    Image img;
    img.width = w;
    img.height = h;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x)
            img.argb.push_back(0xFF000000u | (x * 255 / (w - 1)) << 16 | (y * 255 / (h - 1)) << 8 | 0x60);
    return img;
}

int MaxChannelError(const Image& a, const Image& b) {
    int worst = 0;
    for (std::size_t i = 0; i < a.argb.size(); ++i)
        for (int s = 0; s < 32; s += 8) {
            int d = static_cast<int>((a.argb[i] >> s) & 0xFF) - static_cast<int>((b.argb[i] >> s) & 0xFF);
            worst = std::max(worst, std::abs(d));
        }
    return worst;
}

TEST(JpegDecoder, colour_grey_and_progressive_files_decode_close_to_their_source) {
    const Image img = Smooth(24, 17);
    struct Case { const char* what; JpegEncodeOptions options; int tolerance; };
    const Case cases[] = {
        {"baseline 4:4:4", {100, false, false, false}, 4},
        {"baseline 4:2:0", {95, false, false, true}, 12},
        {"progressive", {100, false, true, false}, 4},
        {"greyscale", {100, true, false, false}, 3},
    };
    for (const Case& c : cases) {
        Bytes file;
        std::string error;
        ASSERT_TRUE(EncodeJpeg(img, c.options, &file, &error)) << error;
        Image out;
        ASSERT_TRUE(DecodeExact(DecodeJpeg, file, file.size(), &out, &error)) << c.what << ": " << error;
        ASSERT_EQ(out.width, 24u);
        ASSERT_EQ(out.height, 17u);
        EXPECT_EQ(out.fileFormat, D3DFMT_X8R8G8B8);
        Image expected = img;
        if (c.options.greyscale) {
            for (auto& px : expected.argb) {
                std::uint32_t g = (((px >> 16) & 0xFF) * 77 + ((px >> 8) & 0xFF) * 150 + (px & 0xFF) * 29 + 128) >> 8;
                px = 0xFF000000u | g * 0x010101u;
            }
        }
        EXPECT_LE(MaxChannelError(expected, out), c.tolerance) << c.what;
        for (std::uint32_t px : out.argb) ASSERT_EQ(px >> 24, 0xFFu);
    }
}

TEST(JpegDecoder, truncated_and_damaged_files_are_refused) {
    Bytes file;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(Smooth(32, 32), JpegEncodeOptions{}, &file, &error)) << error;
    // Every cut, from the header to just before the end-of-image marker.
    for (std::size_t len = 0; len + 2 < file.size(); len += 7) {
        Image out;
        EXPECT_FALSE(DecodeExact(DecodeJpeg, file, len, &out, &error)) << "length " << len;
        EXPECT_TRUE(out.argb.empty());
    }
    // The scan data replaced by a marker that cannot appear there.
    Bytes bad = file;
    std::size_t sos = 0;
    for (std::size_t i = 0; i + 1 < bad.size(); ++i) if (bad[i] == 0xFF && bad[i + 1] == 0xDA) sos = i;
    ASSERT_GT(sos, 0u);
    for (std::size_t i = sos + 20; i < bad.size() - 2; i += 2) { bad[i] = 0xFF; bad[i + 1] = 0xD9; }
    Image out;
    EXPECT_FALSE(DecodeExact(DecodeJpeg, bad, bad.size(), &out, &error));
    EXPECT_NE(error.find("JPEG"), std::string::npos) << error;
}

// Offset of the first marker FF <code> after SOI (0 when there is none).
std::size_t FindMarker(const Bytes& file, std::uint8_t code) {
    for (std::size_t i = 2; i + 1 < file.size(); ++i) {
        if (file[i] == 0xFF && file[i + 1] == code) return i;
    }
    return 0;
}

TEST(JpegDecoder, huffman_tables_the_decoder_cannot_hold_are_refused) {
    Bytes file;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(Smooth(16, 16), JpegEncodeOptions{}, &file, &error)) << error;
    const std::size_t sos = FindMarker(file, 0xDA);
    ASSERT_GT(sos, 0u);
    // A well-formed table of 300 codes in a slot the scan does not use: more than any table
    // holds (256), and more than the decoder's tables have room for.
    Bytes overfull = {0xFF, 0xC4, 0x01, 0x3F, 0x02};  // length 2 + 17 + 300, DC slot 2
    for (int k = 1; k <= 16; ++k) overfull.push_back(k == 9 ? 255 : k == 10 ? 45 : 0);
    overfull.insert(overfull.end(), 300, 0x05);
    Bytes bad = file;
    bad.insert(bad.begin() + static_cast<std::ptrdiff_t>(sos), overfull.begin(), overfull.end());
    Image out;
    EXPECT_FALSE(DecodeExact(DecodeJpeg, bad, bad.size(), &out, &error));
    EXPECT_NE(error.find("Huffman table"), std::string::npos) << error;
    EXPECT_TRUE(out.argb.empty());
    // The same table after the scan data, behind FF FF 00: the decoder reads that run as one
    // stuffed FF and goes on to the table, so the bytes after it are no segment's length.
    const std::size_t end = file.size() - 2;  // FF D9
    ASSERT_EQ(file[end], 0xFF);
    Bytes hidden = {0xFF, 0xFF, 0x00, 0x01, 0x43};  // as a segment: length 2 + the table's 321 bytes
    hidden.insert(hidden.end(), overfull.begin(), overfull.end());
    bad = file;
    bad.insert(bad.begin() + static_cast<std::ptrdiff_t>(end), hidden.begin(), hidden.end());
    EXPECT_FALSE(DecodeExact(DecodeJpeg, bad, bad.size(), &out, &error));
    EXPECT_NE(error.find("Huffman table"), std::string::npos) << error;
    // The scan's first component decoding with DC and AC tables 3, which the file never defines.
    bad = file;
    bad[sos + 6] = 0x33;  // FF DA, length (2), Ns, Cs, Td/Ta
    EXPECT_FALSE(DecodeExact(DecodeJpeg, bad, bad.size(), &out, &error));
    EXPECT_NE(error.find("does not define"), std::string::npos) << error;
}

TEST(ImageFile, picks_the_decoder_from_the_first_bytes) {
    Bytes jpeg;
    std::string error;
    ASSERT_TRUE(EncodeJpeg(Smooth(8, 8), JpegEncodeOptions{}, &jpeg, &error));
    const Bytes bmp = WriteBmp(Pattern(3, 2, false), BmpOptions{24});
    const Bytes tga = WriteTga(Pattern(3, 2, false), TgaOptions{TgaKind::True24});
    for (const Bytes* f : std::vector<const Bytes*>{&jpeg, &bmp, &tga}) {
        Image out;
        EXPECT_TRUE(DecodeImageFile(f->data(), f->size(), &out, &error)) << error;
    }
    const Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0};
    Image out;
    EXPECT_FALSE(DecodeImageFile(png.data(), png.size(), &out, &error));
    EXPECT_NE(error.find("PNG"), std::string::npos);
    EXPECT_FALSE(DecodeImageFile(nullptr, 0, &out, &error));
}

}  // namespace
