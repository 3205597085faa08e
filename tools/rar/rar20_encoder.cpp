#include "rar20_encoder.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "bit_writer.h"
#include "huffman_builder.h"
#include "match_finder.h"
#include "media/audio_predictor.h"
#include "media/rar20_tables.h"

using namespace rar20;

namespace rar {
namespace {

constexpr std::uint32_t kMaxMatch = 258;

struct Token {
  std::uint16_t symbol;   // main table symbol
  std::uint8_t second;    // distance slot (270..297) or repeat-length slot (257..260)
  std::uint8_t lengthBits;
  std::uint8_t distanceBits;
  std::uint32_t lengthExtra;
  std::uint32_t distanceExtra;
};

struct Block {
  bool audio = false;
  int channels = 1;
  int startChannel = 0;   // channel of the first delta (after the table block's adjustment)
  int endChannel = 0;     // channel after the last delta
  std::vector<Token> tokens;
  std::vector<std::uint8_t> deltas;
  std::uint8_t lengths[kMaxTableSize] = {};
  std::uint32_t codes[kMaxTableSize] = {};
  std::uint8_t bitLengthLengths[kBitLengthSymbols] = {};
  std::uint32_t bitLengthCodes[kBitLengthSymbols] = {};
  std::vector<std::uint16_t> tableSymbols;  // run-length coded lengths: symbol | extra << 5
};

// What the decoder remembers about matches; the encoder mirrors it to pick symbols.
struct MatchHistory {
  std::uint32_t recent[4] = {};
  std::uint32_t recentIndex = 0;
  std::uint32_t repeatDistance = 0;
  std::uint32_t repeatLength = 0;

  void Record(std::uint32_t length, std::uint32_t distance) {
    recent[recentIndex & 3] = distance;
    ++recentIndex;
    repeatDistance = distance;
    repeatLength = length;
  }
};

int SlotFor(std::uint32_t value, const std::uint32_t* base, const std::uint8_t* bits, int n) {
  for (int i = n - 1; i >= 0; --i) {
    if (value >= base[i] && value - base[i] < (1u << bits[i])) return i;
  }
  return -1;
}

int LengthSlot(std::uint32_t v) {  // v in 0..255
  for (int i = 27; i >= 0; --i) {
    if (v >= kLengthBase[i]) return v - kLengthBase[i] < (1u << kLengthExtraBits[i]) ? i : -1;
  }
  return -1;
}

std::uint32_t kDistanceBase32[48];
struct InitTables {
  InitTables() {
    for (int i = 0; i < 48; ++i) kDistanceBase32[i] = kDistanceBase[i];
  }
} initTables;

// Picks the cheapest form the decoder understands for (length, distance) and records it.
// Returns false when no form carries it (the caller then emits literals).
bool EncodeMatch(std::uint32_t length, std::uint32_t distance, MatchHistory& h, Token& t) {
  t = Token{};
  if (length == h.repeatLength && distance == h.repeatDistance && length > 0) {
    t.symbol = kSymbolRepeatLast;
    h.Record(length, distance);
    return true;
  }
  for (std::uint32_t k = 0; k < 4; ++k) {
    if (h.recent[(h.recentIndex - 1 - k) & 3] != distance) continue;
    std::uint32_t bonus = RecentLengthBonus(distance);
    if (length < 2 + bonus) break;
    int slot = LengthSlot(length - 2 - bonus);
    if (slot < 0) break;
    t.symbol = static_cast<std::uint16_t>(kSymbolRecentFirst + k);
    t.second = static_cast<std::uint8_t>(slot);
    t.lengthBits = kLengthExtraBits[slot];
    t.lengthExtra = length - 2 - bonus - kLengthBase[slot];
    h.Record(length, distance);
    return true;
  }
  if (length == 2) {
    if (distance == 0 || distance > 256) return false;
    for (int j = 7; j >= 0; --j) {
      if (distance - 1 >= kShortDistanceBase[j]) {
        t.symbol = static_cast<std::uint16_t>(kSymbolShortFirst + j);
        t.distanceBits = kShortDistanceExtraBits[j];
        t.distanceExtra = distance - 1 - kShortDistanceBase[j];
        h.Record(length, distance);
        return true;
      }
    }
    return false;
  }
  std::uint32_t bonus = MatchLengthBonus(distance);
  if (distance == 0 || length < 3 + bonus) return false;
  int slot = LengthSlot(length - 3 - bonus);
  int dslot = SlotFor(distance - 1, kDistanceBase32, kDistanceExtraBits, 48);
  if (slot < 0 || dslot < 0) return false;
  t.symbol = static_cast<std::uint16_t>(kSymbolLengthFirst + slot);
  t.lengthBits = kLengthExtraBits[slot];
  t.lengthExtra = length - 3 - bonus - kLengthBase[slot];
  t.second = static_cast<std::uint8_t>(dslot);
  t.distanceBits = kDistanceExtraBits[dslot];
  t.distanceExtra = distance - 1 - kDistanceBase[dslot];
  h.Record(length, distance);
  return true;
}

double Entropy(const std::uint32_t* freq, int n) {
  double total = 0;
  for (int i = 0; i < n; ++i) total += freq[i];
  if (total == 0) return 0;
  double bits = 0;
  for (int i = 0; i < n; ++i) {
    if (freq[i]) bits -= freq[i] * std::log2(freq[i] / total);
  }
  return bits;
}

class Encoder {
 public:
  Encoder(const std::uint8_t* history, std::size_t historySize, const EncoderOptions& options)
      : data_(history), options_(options),
        finder_(history, historySize, ChainDepth(options.level)) {}

  // Splits [start, end) of the history into blocks, continuing the decoder state mirror.
  std::vector<Block> Tokenize(std::size_t start, std::size_t end) {
    std::vector<Block> blocks;
    std::size_t step = std::max<std::size_t>(options_.blockSize, 1);
    for (std::size_t pos = start; pos < end || blocks.empty(); pos += step) {
      std::size_t stop = std::min(end, pos + step);
      blocks.push_back(TokenizeChunk(pos, stop));
      if (pos >= end) break;
    }
    for (Block& b : blocks) BuildTable(b);
    return blocks;
  }

 private:
  static int ChainDepth(int level) {
    static constexpr int kDepth[6] = {4, 4, 8, 32, 64, 256};
    return kDepth[std::clamp(level, 0, 5)];
  }

  Block TokenizeChunk(std::size_t start, std::size_t end) {
    MatchHistory saved = history_;
    Block lz;
    TokenizeLz(start, end, lz);
    if (!options_.multimedia || end - start < 64) return lz;

    double lzBits = LzCost(lz);
    double bestBits = lzBits * 0.97;  // keep LZ unless audio clearly wins
    int bestChannels = 0;
    for (int c = 1; c <= 4; ++c) {
      AudioPredictor p = predictor_;
      int ch = channel_ >= c ? 0 : channel_;
      std::uint32_t freq[4][256] = {};
      for (std::size_t i = start; i < end; ++i) {
        freq[ch][p.EncodeAudioByte(ch, data_[i])]++;
        if (++ch == c) ch = 0;
      }
      double bits = 0;
      for (int k = 0; k < c; ++k) bits += Entropy(freq[k], 256) + 257 * 3;
      if (bits < bestBits) {
        bestBits = bits;
        bestChannels = c;
      }
    }
    if (bestChannels == 0) return lz;

    history_ = saved;  // the decoder's match history is untouched by audio blocks
    Block audio;
    audio.audio = true;
    audio.channels = bestChannels;
    if (channel_ >= bestChannels) channel_ = 0;
    audio.startChannel = channel_;
    audio.deltas.reserve(end - start);
    for (std::size_t i = start; i < end; ++i) {
      audio.deltas.push_back(predictor_.EncodeAudioByte(channel_, data_[i]));
      if (++channel_ == bestChannels) channel_ = 0;
    }
    audio.endChannel = channel_;
    return audio;
  }

  static double LzCost(const Block& b) {
    std::uint32_t main[kMainSymbols] = {};
    std::uint32_t second[kDistanceSymbols] = {};
    double extra = 0;
    for (const Token& t : b.tokens) {
      main[t.symbol]++;
      if (t.symbol >= kSymbolLengthFirst) second[t.second]++;
      extra += t.lengthBits + t.distanceBits;
    }
    return Entropy(main, kMainSymbols) + Entropy(second, kDistanceSymbols) + extra + 800;
  }

  void EmitLiteral(std::size_t pos, Block& b) {
    Token t{};
    t.symbol = data_[pos];
    b.tokens.push_back(t);
  }

  // Best match at pos: the recent distances first (cheap to code), then the hash chains.
  std::uint32_t BestMatch(std::size_t pos, std::uint32_t maxLength, std::uint32_t& distance) {
    std::uint32_t best = finder_.Find(pos, maxLength, distance);
    for (int k = 0; k < 4; ++k) {
      std::uint32_t d = history_.recent[(history_.recentIndex - 1 - static_cast<std::uint32_t>(k)) & 3];
      if (d == 0 || d > pos || d > MatchFinder::kMaxDistance) continue;
      std::uint32_t len = finder_.MatchLength(pos, d, maxLength);
      if (len < 2 + RecentLengthBonus(d)) continue;
      if (len + 1 >= best) {  // a recent distance codes cheaper than a new one
        best = len;
        distance = d;
      }
    }
    return best;
  }

  void TokenizeLz(std::size_t start, std::size_t end, Block& b) {
    b.tokens.reserve((end - start) / 2);
    bool lazy = options_.level >= 3;
    std::size_t pos = start;
    while (pos < end) {
      std::uint32_t maxLength = static_cast<std::uint32_t>(std::min<std::size_t>(kMaxMatch, end - pos));
      std::uint32_t distance = 0;
      std::uint32_t length = maxLength >= 2 ? BestMatch(pos, maxLength, distance) : 0;
      if (lazy && length >= 2 && length < 64 && pos + 1 < end) {
        std::uint32_t nextDistance = 0;
        std::uint32_t nextMax = static_cast<std::uint32_t>(std::min<std::size_t>(kMaxMatch, end - pos - 1));
        finder_.Insert(pos);
        std::uint32_t next = finder_.Find(pos + 1, nextMax, nextDistance);
        if (next > length + 1 || (next > length && nextDistance < distance)) {
          EmitLiteral(pos, b);
          ++pos;
          continue;  // position already inserted
        }
        Token t;
        if (EncodeMatch(length, distance, history_, t)) {
          b.tokens.push_back(t);
          for (std::size_t i = pos + 1; i < pos + length; ++i) finder_.Insert(i);
          pos += length;
        } else {
          EmitLiteral(pos, b);
          ++pos;
        }
        continue;
      }
      Token t;
      if (length >= 2 && EncodeMatch(length, distance, history_, t)) {
        b.tokens.push_back(t);
        for (std::size_t i = pos; i < pos + length; ++i) finder_.Insert(i);
        pos += length;
      } else {
        finder_.Insert(pos);
        EmitLiteral(pos, b);
        ++pos;
      }
    }
  }

  static void RunLengthCode(Block& b, int n) {
    const std::uint8_t* len = b.lengths;
    int i = 0;
    while (i < n) {
      if (len[i] == 0) {
        int z = 0;
        while (i + z < n && len[i + z] == 0 && z < 138) ++z;
        if (z >= 11) {
          b.tableSymbols.push_back(static_cast<std::uint16_t>(18 | ((z - 11) << 5)));
        } else if (z >= 3) {
          b.tableSymbols.push_back(static_cast<std::uint16_t>(17 | ((z - 3) << 5)));
        } else {
          for (int k = 0; k < z; ++k) b.tableSymbols.push_back(0);
        }
        i += z;
        continue;
      }
      b.tableSymbols.push_back(len[i]);
      int r = 0;
      while (i + 1 + r < n && len[i + 1 + r] == len[i] && r < 6) ++r;
      if (r >= 3) {
        b.tableSymbols.push_back(static_cast<std::uint16_t>(16 | ((r - 3) << 5)));
        i += 1 + r;
      } else {
        i += 1;
      }
    }
    std::uint32_t freq[kBitLengthSymbols] = {};
    for (std::uint16_t s : b.tableSymbols) freq[s & 31]++;
    BuildCodeLengths(freq, kBitLengthSymbols, 15, b.bitLengthLengths);
    AssignCanonicalCodes(b.bitLengthLengths, kBitLengthSymbols, b.bitLengthCodes);
  }

  static void BuildTable(Block& b) {
    if (b.audio) {
      for (int c = 0; c < b.channels; ++c) {
        std::uint32_t freq[kAudioSymbols] = {};
        int ch = b.startChannel;
        for (std::size_t i = 0; i < b.deltas.size(); ++i) {
          if (ch == c) freq[b.deltas[i]]++;
          if (++ch == b.channels) ch = 0;
        }
        freq[kAudioNewTable]++;  // every channel can end the block
        BuildCodeLengths(freq, kAudioSymbols, 15, b.lengths + kAudioSymbols * c);
        AssignCanonicalCodes(b.lengths + kAudioSymbols * c, kAudioSymbols, b.codes + kAudioSymbols * c);
      }
      RunLengthCode(b, kAudioSymbols * b.channels);
      return;
    }
    std::uint32_t main[kMainSymbols] = {};
    std::uint32_t dist[kDistanceSymbols] = {};
    std::uint32_t rep[kRepeatLengthSymbols] = {};
    for (const Token& t : b.tokens) {
      main[t.symbol]++;
      if (t.symbol >= kSymbolLengthFirst) dist[t.second]++;
      else if (t.symbol >= kSymbolRecentFirst && t.symbol < kSymbolShortFirst) rep[t.second]++;
    }
    main[kSymbolNewTable]++;  // the block can always be ended
    BuildCodeLengths(main, kMainSymbols, 15, b.lengths);
    BuildCodeLengths(dist, kDistanceSymbols, 15, b.lengths + kMainSymbols);
    BuildCodeLengths(rep, kRepeatLengthSymbols, 15, b.lengths + kMainSymbols + kDistanceSymbols);
    AssignCanonicalCodes(b.lengths, kMainSymbols, b.codes);
    AssignCanonicalCodes(b.lengths + kMainSymbols, kDistanceSymbols, b.codes + kMainSymbols);
    AssignCanonicalCodes(b.lengths + kMainSymbols + kDistanceSymbols, kRepeatLengthSymbols,
                         b.codes + kMainSymbols + kDistanceSymbols);
    RunLengthCode(b, kNormalTableSize);
  }

  const std::uint8_t* data_;
  EncoderOptions options_;
  MatchFinder finder_;
  MatchHistory history_;
  AudioPredictor predictor_;
  int channel_ = 0;
};

void PutCode(BitWriter& out, const std::uint8_t* lengths, const std::uint32_t* codes, int symbol) {
  out.Put(codes[symbol], lengths[symbol]);
}

void WriteTableBlock(BitWriter& out, const Block& b) {
  out.Put(b.audio ? 1 : 0, 1);
  out.Put(0, 1);  // absolute lengths: the previous table is not kept
  if (b.audio) out.Put(static_cast<std::uint32_t>(b.channels - 1), 2);
  for (int i = 0; i < kBitLengthSymbols; ++i) out.Put(b.bitLengthLengths[i], 4);
  for (std::uint16_t s : b.tableSymbols) {
    int symbol = s & 31;
    PutCode(out, b.bitLengthLengths, b.bitLengthCodes, symbol);
    int extra = s >> 5;
    if (symbol == 16) out.Put(static_cast<std::uint32_t>(extra), 2);
    if (symbol == 17) out.Put(static_cast<std::uint32_t>(extra), 3);
    if (symbol == 18) out.Put(static_cast<std::uint32_t>(extra), 7);
  }
}

// The symbol that makes the decoder read a new table block, coded with block b's tables.
void WriteSwitch(BitWriter& out, const Block& b) {
  if (b.audio) {
    const int base = kAudioSymbols * b.endChannel;
    PutCode(out, b.lengths + base, b.codes + base, kAudioNewTable);
  } else {
    PutCode(out, b.lengths, b.codes, kSymbolNewTable);
  }
}

void WriteBlockBody(BitWriter& out, const Block& b) {
  if (b.audio) {
    int ch = b.startChannel;
    for (std::uint8_t d : b.deltas) {
      const int base = kAudioSymbols * ch;
      PutCode(out, b.lengths + base, b.codes + base, d);
      if (++ch == b.channels) ch = 0;
    }
    return;
  }
  const std::uint8_t* distLengths = b.lengths + kMainSymbols;
  const std::uint32_t* distCodes = b.codes + kMainSymbols;
  const std::uint8_t* repLengths = b.lengths + kMainSymbols + kDistanceSymbols;
  const std::uint32_t* repCodes = b.codes + kMainSymbols + kDistanceSymbols;
  for (const Token& t : b.tokens) {
    PutCode(out, b.lengths, b.codes, t.symbol);
    if (t.symbol >= kSymbolLengthFirst) {
      out.Put(t.lengthExtra, t.lengthBits);
      PutCode(out, distLengths, distCodes, t.second);
      out.Put(t.distanceExtra, t.distanceBits);
    } else if (t.symbol >= kSymbolRecentFirst && t.symbol < kSymbolShortFirst) {
      PutCode(out, repLengths, repCodes, t.second);
      out.Put(t.lengthExtra, t.lengthBits);
    } else if (t.symbol >= kSymbolShortFirst && t.symbol < kSymbolNewTable) {
      out.Put(t.distanceExtra, t.distanceBits);
    }
  }
}

// Entries encoded on one shared history (solid) or each alone.
std::vector<std::vector<std::uint8_t>> EncodeGroup(const std::vector<EncoderInput>& entries,
                                                   const EncoderOptions& options) {
  std::vector<std::uint8_t> history;
  std::size_t total = 0;
  for (const EncoderInput& e : entries) total += e.size;
  history.reserve(total);
  std::vector<std::size_t> starts;
  for (const EncoderInput& e : entries) {
    starts.push_back(history.size());
    if (e.size) history.insert(history.end(), e.data, e.data + e.size);
  }
  Encoder encoder(history.data(), history.size(), options);
  std::vector<std::vector<Block>> plans;
  for (std::size_t k = 0; k < entries.size(); ++k) {
    plans.push_back(encoder.Tokenize(starts[k], starts[k] + entries[k].size));
  }
  std::vector<std::vector<std::uint8_t>> streams;
  for (std::size_t k = 0; k < plans.size(); ++k) {
    BitWriter out;
    const std::vector<Block>& blocks = plans[k];
    if (k == 0) WriteTableBlock(out, blocks[0]);  // later entries got theirs at the end of k - 1
    for (std::size_t b = 0; b < blocks.size(); ++b) {
      if (b > 0) {
        WriteSwitch(out, blocks[b - 1]);
        WriteTableBlock(out, blocks[b]);
      }
      WriteBlockBody(out, blocks[b]);
    }
    if (k + 1 < plans.size()) {
      WriteSwitch(out, blocks.back());
      WriteTableBlock(out, plans[k + 1][0]);
    }
    streams.push_back(out.Finish());
  }
  return streams;
}

}  // namespace

std::vector<std::vector<std::uint8_t>> EncodeRar20(const std::vector<EncoderInput>& entries,
                                                   const EncoderOptions& options) {
  if (options.solid) return EncodeGroup(entries, options);
  std::vector<std::vector<std::uint8_t>> streams;
  for (const EncoderInput& e : entries) {
    streams.push_back(std::move(EncodeGroup({e}, options)[0]));
  }
  return streams;
}

}  // namespace rar
