// The Huffman-table check run before stb_image: it refuses exactly the tables that would
// overrun the decoder's arrays, wherever they sit in the file.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/jpeg_huffman_check.h"

namespace {
using Bytes = std::vector<std::uint8_t>;

// A DHT segment with one table whose 16 code-length counts add up to `codes`.
Bytes Dht(int codes, bool withSymbols = true) {
  Bytes counts(16, 0);
  for (int i = 15; i >= 0 && codes > 0; --i) {
    counts[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(codes > 255 ? 255 : codes);
    codes -= counts[static_cast<std::size_t>(i)];
  }
  int total = 0;
  for (std::uint8_t c : counts) total += c;
  const int length = 2 + 17 + total;
  Bytes out;
  out.reserve(static_cast<std::size_t>(2 + length));
  for (int b : {0xFF, 0xC4, length >> 8, length & 0xFF, 0x10}) out.push_back(static_cast<std::uint8_t>(b));
  for (std::uint8_t c : counts) out.push_back(c);
  if (withSymbols) out.resize(out.size() + static_cast<std::size_t>(total), 0x01);
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

const Bytes kSoi{0xFF, 0xD8};
const Bytes kEoi{0xFF, 0xD9};
// A scan header, then entropy-coded bytes with a stuffed zero and a restart marker.
const Bytes kScan{0xFF, 0xDA, 0x00, 0x08, 0x01, 0x01, 0x00, 0x00, 0x3F, 0x00,
                  0x12, 0xFF, 0x00, 0x34, 0xFF, 0xD0, 0x56};
}  // namespace

TEST(JpegHuffmanCheck, refuses_a_table_of_more_than_256_codes_wherever_it_stands) {
  struct Case {
    const char* what;
    Bytes file;
    bool fits;
  };
  const Case cases[] = {
      {"256 codes", Join({kSoi, Dht(256), kEoi}), true},
      {"257 codes", Join({kSoi, Dht(257), kEoi}), false},
      {"257 codes after a scan (progressive)", Join({kSoi, Dht(10), kScan, Dht(257), kEoi}), false},
      {"257 codes after stray bytes", Join({kSoi, Dht(10), Bytes{0x00, 0x42}, Dht(257)}), false},
      {"the counts at the file's end, the symbols missing", Join({kSoi, Dht(300, false)}), false},
      {"a second table in one segment", [] {
         Bytes two = Dht(20);
         const Bytes big = Dht(257);
         two.insert(two.end(), big.begin() + 4, big.end());  // its class byte, counts, symbols
         const std::size_t length = two.size() - 2;
         two[2] = static_cast<std::uint8_t>(length >> 8);
         two[3] = static_cast<std::uint8_t>(length);
         return Join({kSoi, two, kEoi});
       }(), false},
      {"after the end of the image", Join({kSoi, Dht(4), kEoi, Dht(257)}), true},
      {"no markers at all", Bytes{0xFF, 0xD8, 0x01, 0x02}, true},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_EQ(JpegHuffmanTablesFit(c.file.data(), c.file.size(), &why), c.fits) << c.what;
    if (!c.fits) {
      EXPECT_NE(why.find("256"), std::string::npos) << c.what << ": " << why;
    }
  }
}
