// The RAR 2.0 unpacker on streams built bit by bit: the corner cases an archiver rarely
// produces but the format allows, and input that must not make it spin or overrun.
#include "media/rar20_unpacker.h"

#include <gtest/gtest.h>

#include <map>

#include "bit_writer.h"
#include "huffman_builder.h"
#include "media/crc32.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using rar20::kAudioSymbols;
using rar20::kMainSymbols;
using rar20::kNormalTableSize;

// Writes table blocks and symbols with codes of chosen lengths.
class StreamBuilder {
 public:
  // lengths: symbol -> code length for one normal-mode table (main, distance, repeat parts).
  void NormalTable(const std::map<int, int>& lengths) {
    Table(false, 1, lengths, kNormalTableSize);
  }
  // lengths keyed by 257 * channel + symbol.
  void AudioTable(int channels, const std::map<int, int>& lengths) {
    Table(true, channels, lengths, kAudioSymbols * channels);
  }
  void Symbol(int index) { out_.Put(codes_[static_cast<std::size_t>(index)], lengths_[static_cast<std::size_t>(index)]); }
  void Bits(std::uint32_t v, int n) { out_.Put(v, n); }
  Bytes Finish() { return out_.Finish(); }
  // A new stream that keeps the codes in force (the next entry of a solid archive).
  StreamBuilder Continuation() const {
    StreamBuilder next = *this;
    next.out_ = rar::BitWriter();
    return next;
  }

 private:
  void Table(bool audio, int channels, const std::map<int, int>& lengths, int n) {
    out_.Put(audio ? 1 : 0, 1);
    out_.Put(0, 1);
    if (audio) out_.Put(static_cast<std::uint32_t>(channels - 1), 2);
    // Bit-length code: every one of the 19 symbols 5 bits long; lengths sent literally.
    for (int i = 0; i < 19; ++i) out_.Put(5, 4);
    lengths_.assign(1028, 0);
    codes_.assign(1028, 0);
    for (auto [s, len] : lengths) lengths_[static_cast<std::size_t>(s)] = static_cast<std::uint8_t>(len);
    for (int i = 0; i < n; ++i) out_.Put(static_cast<std::uint32_t>(lengths_[static_cast<std::size_t>(i)]), 5);
    auto assign = [&](int from, int count) {
      rar::AssignCanonicalCodes(lengths_.data() + from, count, codes_.data() + from);
    };
    if (audio) {
      for (int c = 0; c < channels; ++c) assign(kAudioSymbols * c, kAudioSymbols);
    } else {
      assign(0, kMainSymbols);
      assign(kMainSymbols, 48);
      assign(kMainSymbols + 48, 28);
    }
  }

  rar::BitWriter out_;
  std::vector<std::uint8_t> lengths_;
  std::vector<std::uint32_t> codes_;
};

Bytes Unpack(const Bytes& packed, std::uint32_t size, std::uint32_t* producedOut = nullptr) {
  Rar20Unpacker unpacker;
  Bytes out(size);
  std::uint32_t produced = 0;
  EXPECT_TRUE(unpacker.UnpackEntry(packed.data(), packed.size(), out.data(), size, false, produced));
  if (producedOut) *producedOut = produced;
  out.resize(produced);
  return out;
}

TEST(Rar20Unpacker, RepeatRightAfterATableBlockCopiesNothing) {
  StreamBuilder s;
  s.NormalTable({{'A', 2}, {'B', 2}, {256, 2}, {269, 2}});
  s.Symbol(256);  // the last match is "length 0 at distance 0"
  s.Symbol('A');
  s.Symbol(256);
  s.Symbol('B');
  Bytes out = Unpack(s.Finish(), 2);
  EXPECT_EQ(out, (Bytes{'A', 'B'}));
}

TEST(Rar20Unpacker, MatchFormsAndTheirLengthBonuses) {
  // A literal, then a short match (length 2), a recent-distance match, a new-distance match
  // and a repeat of the last match.
  StreamBuilder s;
  s.NormalTable({{'x', 3}, {'y', 3}, {256, 3}, {257, 3}, {261, 3}, {270, 3}, {269, 3},
                 {kMainSymbols + 0, 1}, {kMainSymbols + 1, 1},          // distance slots 0, 1
                 {kMainSymbols + 48 + 1, 1}, {kMainSymbols + 48 + 2, 1}});  // repeat lengths 1, 2
  s.Symbol('x');
  s.Symbol('y');
  s.Symbol(261);  // length 2, distance 1 + 2 extra bits (value 1): distance 2 -> "xy"
  s.Bits(1, 2);
  s.Symbol(257);  // most recent distance (2), length slot 1 -> 1 + 2 = 3 -> "xyx"
  s.Symbol(kMainSymbols + 48 + 1);
  s.Symbol(270);  // new distance: length 0 + 3, distance slot 1 -> 2 -> "yxy"
  s.Symbol(kMainSymbols + 1);
  s.Symbol(256);  // same again -> "xyx"
  Bytes out = Unpack(s.Finish(), 2 + 2 + 3 + 3 + 3);
  EXPECT_EQ(std::string(out.begin(), out.end()), "xyxyxyxyxyxyx");
}

TEST(Rar20Unpacker, TwoAudioChannelsTakeBytesInTurnWithTheirOwnTables) {
  // Channel 0 only ever sees delta 0, channel 1 only delta 0x80: the output alternates
  // between a steady channel and a moving one.
  StreamBuilder s;
  s.AudioTable(2, {{0, 1}, {256, 1}, {kAudioSymbols + 0x80, 1}, {kAudioSymbols + 256, 1}});
  for (int i = 0; i < 64; ++i) s.Symbol(i % 2 == 0 ? 0 : kAudioSymbols + 0x80);
  Bytes out = Unpack(s.Finish(), 64);
  ASSERT_EQ(out.size(), 64u);
  for (std::size_t i = 0; i < out.size(); i += 2) EXPECT_EQ(out[i], 0) << i;
  EXPECT_EQ(out[1], 0x80);
  int distinct = 0;
  for (std::size_t i = 3; i < out.size(); i += 2) distinct += out[i] != out[i - 2];
  EXPECT_GT(distinct, 0) << "channel 1 follows its own predictor";
}

TEST(Rar20Unpacker, AudioAndNormalBlocksSwitchInMidStream) {
  StreamBuilder s;
  s.NormalTable({{'a', 1}, {269, 1}});
  s.Symbol('a');
  s.Symbol(269);
  s.AudioTable(1, {{0xFF, 1}, {256, 1}});  // the literal left the predictor untouched
  s.Symbol(0xFF);
  s.Symbol(256);
  s.NormalTable({{'z', 1}, {269, 1}});
  s.Symbol('z');
  Bytes out = Unpack(s.Finish(), 3);
  ASSERT_EQ(out.size(), 3u);
  EXPECT_EQ(out[0], 'a');
  EXPECT_EQ(out[1], 1);  // fresh predictor: prediction 0, byte = 0 - 0xFF
  EXPECT_EQ(out[2], 'z');
}

TEST(Rar20Unpacker, RunawayStreamsStopAtTheEndOfTheInput) {
  // Only "repeat nothing" symbols: no output is ever produced, the loop must still end.
  StreamBuilder s;
  s.NormalTable({{256, 1}, {269, 1}});
  for (int i = 0; i < 100; ++i) s.Symbol(256);
  std::uint32_t produced = 1;
  Bytes out = Unpack(s.Finish(), 1000, &produced);
  EXPECT_EQ(produced, 0u);

  // Only table blocks, one after the other.
  StreamBuilder t;
  for (int i = 0; i < 20; ++i) {
    t.NormalTable({{269, 1}, {'q', 1}});
    t.Symbol(269);
  }
  Unpack(t.Finish(), 1000, &produced);
  EXPECT_EQ(produced, 0u);
}

TEST(Rar20Unpacker, OutputNeverExceedsTheEntrySize) {
  // A match longer than what is left: the block receives exactly its size, nothing more.
  StreamBuilder s;
  s.NormalTable({{'k', 1}, {297, 1}, {kMainSymbols + 0, 1}});
  s.Symbol('k');
  s.Symbol(297);  // length 224 + 3 + 31
  s.Bits(31, 5);
  s.Symbol(kMainSymbols + 0);
  std::uint32_t produced = 0;
  Bytes out = Unpack(s.Finish(), 10, &produced);
  EXPECT_EQ(produced, 10u);
  EXPECT_EQ(out, Bytes(10, 'k'));
}

TEST(Rar20Unpacker, MalformedTablesDecodeWithoutLeavingTheirArrays) {
  // Over-full, single-symbol and empty codes, and garbage bytes as a stream.
  std::vector<Bytes> inputs;
  StreamBuilder over;
  std::map<int, int> all;
  for (int i = 0; i < kNormalTableSize; ++i) all[i] = 1;
  over.NormalTable(all);
  over.Bits(0xFFFF, 16);
  over.Bits(0x1234, 16);
  inputs.push_back(over.Finish());
  StreamBuilder empty;
  empty.NormalTable({});
  empty.Bits(0xFFFFFFFF, 32);
  inputs.push_back(empty.Finish());
  for (std::uint32_t seed = 0; seed < 50; ++seed) {
    Bytes junk(200 + seed * 13);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& b : junk) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      b = static_cast<std::uint8_t>(x);
    }
    inputs.push_back(junk);
  }
  for (const Bytes& in : inputs) {
    std::uint32_t produced = 0;
    Bytes out = Unpack(in, 5000, &produced);
    EXPECT_LE(produced, 5000u);
  }
}

TEST(Rar20Unpacker, SolidEntriesContinueWindowAndTables) {
  StreamBuilder first;
  first.NormalTable({{'s', 1}, {'t', 2}, {270, 3}, {269, 3}, {kMainSymbols + 1, 1}});
  first.Symbol('s');
  first.Symbol('t');
  StreamBuilder second = first.Continuation();  // no table block: the codes stay in force
  second.Symbol(270);   // "st" again from the previous entry's window: distance 2, length 3
  second.Symbol(kMainSymbols + 1);
  second.Symbol('t');
  Bytes a = first.Finish();
  Bytes b = second.Finish();
  Rar20Unpacker unpacker;
  Bytes out1(2);
  Bytes out2(4);
  std::uint32_t produced = 0;
  ASSERT_TRUE(unpacker.UnpackEntry(a.data(), a.size(), out1.data(), 2, false, produced));
  ASSERT_TRUE(unpacker.UnpackEntry(b.data(), b.size(), out2.data(), 4, true, produced));
  EXPECT_EQ(std::string(out2.begin(), out2.end()), "stst");
  EXPECT_EQ(unpacker.OutputCrc(), Crc32("stst", 4));
}

}  // namespace
