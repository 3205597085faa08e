// The adaptive predictor of the RAR 2.0 multimedia (audio) mode. Each byte is coded as the
// difference between a prediction from the channel's recent history and the real value;
// channels (1..4) take bytes in turn and keep one record each.
//
//   Decoding:  std::uint8_t b = predictor.PredictAudioByte(channel, delta);
//   Encoding:  std::uint8_t delta = predictor.EncodeAudioByte(channel, b);
//
// Both run the identical state update, so an encoder that mirrors the decoder's channel order
// reproduces its bytes exactly. Header-only (shared with tools/rar).
#pragma once
#include <cstdint>
#include <cstring>

struct AudioChannelRecord {
  int w1, w2, w3, w4, w5;  // weights of the predictor, each kept within -17..16
  int d1, d2, d3, d4;      // previous deltas
  int lastDelta;
  int e[11];               // error sums of the eleven candidate weight changes
  std::uint32_t sampleCount;
  int lastByte;
};

class AudioPredictor {
 public:
  void Reset() { *this = AudioPredictor{}; }

  std::uint8_t PredictAudioByte(int channel, std::uint8_t delta) {
    AudioChannelRecord& v = records_[channel & 3];
    int predicted = Begin(v);
    int ch = (predicted - delta) & 0xFF;
    Finish(v, delta, ch);
    return static_cast<std::uint8_t>(ch);
  }

  std::uint8_t EncodeAudioByte(int channel, std::uint8_t value) {
    AudioChannelRecord& v = records_[channel & 3];
    int predicted = Begin(v);
    int delta = (predicted - value) & 0xFF;
    Finish(v, delta, value);
    return static_cast<std::uint8_t>(delta);
  }

 private:
  static int Abs(int x) { return x < 0 ? -x : x; }
  static int SignedByte(int x) { return static_cast<std::int8_t>(static_cast<std::uint8_t>(x)); }

  int Begin(AudioChannelRecord& v) const {
    v.sampleCount++;
    v.d4 = v.d3;
    v.d3 = v.d2;
    v.d2 = v.lastDelta - v.d1;
    v.d1 = v.lastDelta;
    return ((8 * v.lastByte + v.w1 * v.d1 + v.w2 * v.d2 + v.w3 * v.d3 + v.w4 * v.d4 +
             v.w5 * sharedDelta_) >> 3) & 0xFF;
  }

  void Finish(AudioChannelRecord& v, int delta, int ch) {
    int d = SignedByte(delta) * 8;
    v.e[0] += Abs(d);
    v.e[1] += Abs(d - v.d1);
    v.e[2] += Abs(d + v.d1);
    v.e[3] += Abs(d - v.d2);
    v.e[4] += Abs(d + v.d2);
    v.e[5] += Abs(d - v.d3);
    v.e[6] += Abs(d + v.d3);
    v.e[7] += Abs(d - v.d4);
    v.e[8] += Abs(d + v.d4);
    v.e[9] += Abs(d - sharedDelta_);
    v.e[10] += Abs(d + sharedDelta_);
    sharedDelta_ = v.lastDelta = SignedByte(ch - v.lastByte);
    v.lastByte = ch;
    if ((v.sampleCount & 31) != 0) return;
    int best = 0;
    for (int i = 1; i < 11; ++i) {
      if (v.e[i] < v.e[best]) best = i;
    }
    std::memset(v.e, 0, sizeof v.e);
    int* weights[5] = {&v.w1, &v.w2, &v.w3, &v.w4, &v.w5};
    if (best == 0) return;
    int& w = *weights[(best - 1) / 2];
    if (best % 2 == 1) {
      if (w >= -16) --w;
    } else {
      if (w < 16) ++w;
    }
  }

  AudioChannelRecord records_[4] = {};
  int sharedDelta_ = 0;
};
