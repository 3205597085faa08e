#include "media/rar20_unpacker.h"

#include <cstdlib>
#include <cstring>

#include "media/crc32.h"

using namespace rar20;

Rar20Unpacker::~Rar20Unpacker() { std::free(window_); }

void Rar20Unpacker::ResetState() {
  channel_ = 0;
  channels_ = 1;
  audioMode_ = false;
  audio_.Reset();
  std::memset(recentDistances_, 0, sizeof recentDistances_);
  recentIndex_ = 0;
  repeatLength_ = 0;
  repeatDistance_ = 0;
  if (windowDirty_ && window_ != nullptr) std::memset(window_, 0, kWindowSize);
  windowDirty_ = false;
  std::memset(previousLengths_, 0, sizeof previousLengths_);
  const std::uint8_t none[1] = {0};
  mainCode_.Build(none, 0);
  distanceCode_.Build(none, 0);
  repeatLengthCode_.Build(none, 0);
  for (HuffmanTable& t : audioCode_) t.Build(none, 0);
  writePos_ = 0;
  flushedPos_ = 0;
}

bool Rar20Unpacker::UnpackEntry(const std::uint8_t* packed, std::size_t packedSize,
                                std::uint8_t* out, std::uint32_t unpackedSize, bool solid,
                                std::uint32_t& produced, bool windowNeededAfter) {
  produced = 0;
  bool continues = solid && hasHistory_;
  // An entry that starts fresh and ends the sequence is decoded straight into its block:
  // no window, no hand-over copies.
  bool linear = out != nullptr && !continues && !windowNeededAfter;
  if (window_ == nullptr && !linear) {
    window_ = static_cast<std::uint8_t*>(std::calloc(kWindowSize, 1));  // zero pages for free
    if (window_ == nullptr) return false;
  }
  out_ = out;
  outCapacity_ = out ? unpackedSize : 0;
  outPos_ = 0;
  outCrc_ = kCrc32Initial;
  in_ = BitReader(packed, packedSize);

  if (!continues) ResetState();
  hasHistory_ = !linear;  // a linear entry leaves no window to continue from
  remaining_ = static_cast<std::int64_t>(unpackedSize) - 1;
  if (!solid && !ReadCodeTables()) remaining_ = -1;
  if (linear) {
    DecodeLoop<true>();
    outCrc_ = Crc32Update(kCrc32Initial, out_, outPos_);
  } else {
    windowDirty_ = true;
    DecodeLoop<false>();
    ReadTrailingTables();
    Flush();
  }
  produced = outPos_;
  out_ = nullptr;
  return true;
}

bool Rar20Unpacker::ReadCodeTables() {
  in_.Refill();
  std::uint32_t f = in_.Peek16();
  audioMode_ = (f & 0x8000) != 0;
  if ((f & 0x4000) == 0) std::memset(previousLengths_, 0, sizeof previousLengths_);
  in_.Skip(2);
  int n = kNormalTableSize;
  if (audioMode_) {
    channels_ = static_cast<int>((f >> 12) & 3) + 1;
    if (channel_ >= channels_) channel_ = 0;
    in_.Skip(2);
    n = kAudioSymbols * channels_;
  }
  std::uint8_t bitLengths[kBitLengthSymbols];
  for (int i = 0; i < kBitLengthSymbols; ++i) {
    in_.Refill();
    bitLengths[i] = static_cast<std::uint8_t>(in_.ReadBits(4));
  }
  bitLengthCode_.Build(bitLengths, kBitLengthSymbols);

  std::uint8_t table[kMaxTableSize] = {};
  int i = 0;
  while (i < n) {
    if (in_.Overrun()) return false;
    in_.Refill();
    int s = bitLengthCode_.Decode(in_);
    if (s < 16) {
      table[i] = static_cast<std::uint8_t>((previousLengths_[i] + s) & 15);
      ++i;
    } else if (s == 16) {
      int count = static_cast<int>(in_.ReadBits(2)) + 3;
      std::uint8_t previous = i > 0 ? table[i - 1] : 0;
      for (; count > 0 && i < n; --count) table[i++] = previous;
    } else {
      int count = s == 17 ? static_cast<int>(in_.ReadBits(3)) + 3
                          : static_cast<int>(in_.ReadBits(7)) + 11;
      for (; count > 0 && i < n; --count) table[i++] = 0;
    }
  }
  if (in_.Overrun()) return false;
  if (audioMode_) {
    for (int c = 0; c < channels_; ++c) audioCode_[c].Build(table + kAudioSymbols * c, kAudioSymbols);
  } else {
    mainCode_.Build(table, kMainSymbols);
    distanceCode_.Build(table + kMainSymbols, kDistanceSymbols);
    repeatLengthCode_.Build(table + kMainSymbols + kDistanceSymbols, kRepeatLengthSymbols);
  }
  std::memcpy(previousLengths_, table, sizeof previousLengths_);
  return true;
}

namespace {

// Copies a match inside the window; the caller checked that neither range wraps.
inline void CopyLinear(std::uint8_t* d, const std::uint8_t* s, std::uint32_t length,
                       std::uint32_t distance) {
  if (distance >= 8) {
    // Every 8-byte chunk reads only bytes already in place; the last chunk may overlap the
    // one before and rewrites the same values.
    if (length >= 8) {
      std::uint32_t i = 0;
      for (; i + 8 <= length; i += 8) std::memcpy(d + i, s + i, 8);
      if (i < length) std::memcpy(d + length - 8, s + length - 8, 8);
    } else if (length >= 4) {
      std::memcpy(d, s, 4);
      std::memcpy(d + length - 4, s + length - 4, 4);
    } else {
      for (std::uint32_t i = 0; i < length; ++i) d[i] = s[i];
    }
  } else if (distance == 1) {
    std::memset(d, s[0], length);
  } else {
    for (std::uint32_t i = 0; i < length; ++i) d[i] = s[i];
  }
}

// Copies a match inside a linear output where at least length + 16 bytes are free at d:
// chunks may run past the match's end into bytes not produced yet.
inline void CopyWithSlack(std::uint8_t* d, const std::uint8_t* s, std::uint32_t length,
                          std::uint32_t distance) {
  if (distance >= 16) {
    for (std::uint32_t i = 0; i < length; i += 16) std::memcpy(d + i, s + i, 16);
  } else if (distance >= 8) {
    for (std::uint32_t i = 0; i < length; i += 8) std::memcpy(d + i, s + i, 8);
  } else if (distance == 1) {
    std::memset(d, s[0], length);
  } else {
    for (std::uint32_t i = 0; i < length; ++i) d[i] = s[i];
  }
}

}  // namespace

void Rar20Unpacker::CopyMatch(std::uint32_t length, std::uint32_t distance) {
  std::uint32_t dst = writePos_;
  std::uint32_t src = (dst - distance) & kWindowMask;
  std::uint8_t* w = window_;
  if (dst + length <= kWindowSize && src + length <= kWindowSize && distance != 0) {
    CopyLinear(w + dst, w + src, length, distance);
    writePos_ = (dst + length) & kWindowMask;
    return;
  }
  for (std::uint32_t i = 0; i < length; ++i) {
    w[dst] = w[src];
    dst = (dst + 1) & kWindowMask;
    src = (src + 1) & kWindowMask;
  }
  writePos_ = dst;
}

void Rar20Unpacker::Flush() {
  if (writePos_ == flushedPos_) return;
  if (out_ != nullptr) {
    std::uint32_t start = flushedPos_;
    std::uint32_t total = (writePos_ - flushedPos_) & kWindowMask;
    std::uint32_t room = outCapacity_ - outPos_;
    if (total > room) {
      // More than the entry's size: damaged data. Keep what fits and stop decoding.
      total = room;
      remaining_ = -1;
    }
    std::uint32_t first = total;
    if (start + first > kWindowSize) first = kWindowSize - start;
    std::memcpy(out_ + outPos_, window_ + start, first);
    std::memcpy(out_ + outPos_ + first, window_, total - first);
    outCrc_ = Crc32Update(outCrc_, out_ + outPos_, total);  // while the bytes are in cache
    outPos_ += total;
  }
  flushedPos_ = writePos_;
}

// Linear: the output block itself is the history (the entry started fresh), positions are
// not wrapped, and a match reaching before the start reads the zeros a fresh window holds.
template <bool kLinear>
void Rar20Unpacker::DecodeLoop() {
  // The hot state lives in locals so that window stores cannot alias it; it is written back
  // around every call that uses the members.
  BitReader in = in_;
  std::uint8_t* const window = kLinear ? out_ : window_;
  const std::uint32_t capacity = outCapacity_;
  std::uint32_t writePos = kLinear ? outPos_ : writePos_;
  std::int64_t remaining = remaining_;
  auto save = [&] {
    in_ = in;
    if constexpr (kLinear) {
      outPos_ = writePos;
    } else {
      writePos_ = writePos;
    }
    remaining_ = remaining;
  };
  auto load = [&] {
    in = in_;
    writePos = kLinear ? outPos_ : writePos_;
    remaining = remaining_;
  };
  auto advance = [](std::uint32_t p, std::uint32_t n) {
    return kLinear ? p + n : (p + n) & kWindowMask;
  };

  while (remaining >= 0) {
    in.Refill();
    if (in.Overrun()) break;  // the stream ran out: damaged or truncated entry
    if constexpr (!kLinear) {
      std::uint32_t pending = (flushedPos_ - writePos) & kWindowMask;
      if (pending < 270 && pending != 0) {
        save();
        Flush();
        load();
      }
    }

    if (audioMode_) {
      int s = audioCode_[channel_].Decode(in);
      if (s == kAudioNewTable) {
        save();
        bool ok = ReadCodeTables();
        load();
        if (!ok) break;
        continue;
      }
      window[writePos] = audio_.PredictAudioByte(channel_, static_cast<std::uint8_t>(s));
      writePos = advance(writePos, 1);
      if (++channel_ == channels_) channel_ = 0;
      --remaining;
      continue;
    }

    int s = mainCode_.Decode(in);
    if (s < 256) {
      window[writePos] = static_cast<std::uint8_t>(s);
      writePos = advance(writePos, 1);
      --remaining;
      continue;
    }
    std::uint32_t length;
    std::uint32_t distance;
    if (s >= kSymbolLengthFirst) {
      int j = s - kSymbolLengthFirst;
      length = kLengthBase[j] + 3u + in.ReadBits(kLengthExtraBits[j]);
      int d = distanceCode_.Decode(in);
      distance = kDistanceBase[d] + 1u + in.ReadBits(kDistanceExtraBits[d]);
      length += MatchLengthBonus(distance);
    } else if (s == kSymbolNewTable) {
      save();
      bool ok = ReadCodeTables();
      load();
      if (!ok) break;
      continue;
    } else if (s == kSymbolRepeatLast) {
      length = repeatLength_;
      distance = repeatDistance_;
    } else if (s < kSymbolShortFirst) {
      distance = recentDistances_[(recentIndex_ - static_cast<std::uint32_t>(s)) & 3];
      int j = repeatLengthCode_.Decode(in);
      length = kLengthBase[j] + 2u + in.ReadBits(kLengthExtraBits[j]) + RecentLengthBonus(distance);
    } else {
      int j = s - kSymbolShortFirst;
      distance = kShortDistanceBase[j] + 1u + in.ReadBits(kShortDistanceExtraBits[j]);
      length = 2;
    }
    recentDistances_[recentIndex_ & 3] = distance;
    recentIndex_++;
    repeatDistance_ = distance;
    repeatLength_ = length;
    remaining -= length;

    if constexpr (kLinear) {
      std::uint32_t room = capacity - writePos;
      if (length > room) length = room;  // a match past the entry's end: keep what fits
      if (distance != 0 && distance <= writePos) {
        std::uint8_t* d = window + writePos;
        if (room - length >= 16) {
          CopyWithSlack(d, d - distance, length, distance);
        } else {
          CopyLinear(d, d - distance, length, distance);
        }
      } else {
        // Before the start (or distance 0): what the 1 MiB window would hold there.
        for (std::uint32_t i = 0; i < length; ++i) {
          std::uint64_t p = writePos + i;
          std::uint64_t back = distance == 0 ? kWindowSize : distance;
          window[p] = p >= back ? window[p - back] : 0;
        }
      }
      writePos += length;
    } else {
      std::uint32_t src = (writePos - distance) & kWindowMask;
      if (writePos + length <= kWindowSize && src + length <= kWindowSize && distance != 0) {
        CopyLinear(window + writePos, window + src, length, distance);
        writePos = (writePos + length) & kWindowMask;
      } else {
        writePos_ = writePos;
        CopyMatch(length, distance);
        writePos = writePos_;
      }
    }
  }
  save();
}

template void Rar20Unpacker::DecodeLoop<true>();
template void Rar20Unpacker::DecodeLoop<false>();

void Rar20Unpacker::ReadTrailingTables() {
  if (in_.Overrun() || in_.ConsumedBytes() + 5 > in_.Size()) return;
  in_.Refill();
  if (audioMode_) {
    if (audioCode_[channel_].Decode(in_) == kAudioNewTable) ReadCodeTables();
  } else if (mainCode_.Decode(in_) == kSymbolNewTable) {
    ReadCodeTables();
  }
}
