#include "garden_score.h"

#include <array>
#include <cstdint>
#include <vector>

namespace mediagen {
namespace {

enum Channel { kHarp = 0, kFlute = 1, kStrings = 2, kCello = 3, kCelesta = 4, kClarinet = 5 };

struct Chord {
  int bass;                  // cello key
  std::array<int, 4> pad;    // string voicing
  std::array<int, 5> arp;    // harp arpeggio, low to high
};

// Chords of D major used by the piece.
const Chord kDmaj9{38, {57, 61, 64, 66}, {50, 57, 64, 66, 69}};
const Chord kBm7{35, {57, 59, 62, 66}, {47, 54, 57, 62, 66}};
const Chord kGmaj7{43, {55, 59, 62, 66}, {43, 50, 55, 59, 66}};
const Chord kAsus4{45, {55, 57, 62, 64}, {45, 52, 57, 62, 64}};
const Chord kA{45, {57, 61, 64, 69}, {45, 52, 57, 61, 64}};
const Chord kDoverFs{42, {57, 61, 62, 66}, {42, 50, 57, 61, 66}};
const Chord kEm7{40, {55, 59, 62, 64}, {40, 47, 55, 59, 62}};
const Chord kFsm7{42, {57, 61, 64, 66}, {42, 49, 57, 61, 64}};

struct Bar {
  const Chord* first;
  const Chord* second;  // from beat 2, or null
};

// Two eight-bar progressions: A (home) and B (the lift to the relative minor).
const Bar kProgressionA[8] = {{&kDmaj9, nullptr}, {&kBm7, nullptr},     {&kGmaj7, nullptr}, {&kAsus4, nullptr},
                              {&kDoverFs, nullptr}, {&kGmaj7, nullptr}, {&kEm7, nullptr},   {&kAsus4, &kA}};
const Bar kProgressionB[8] = {{&kGmaj7, nullptr}, {&kA, nullptr},   {&kFsm7, nullptr},  {&kBm7, nullptr},
                              {&kEm7, nullptr},   {&kA, nullptr},   {&kGmaj7, nullptr}, {&kAsus4, &kA}};

struct Tone {
  int key;
  double beat, length;
};

// Melody over progression A, bar by bar.
const std::vector<std::vector<Tone>> kMelodyA = {
    {{78, 0, 2}, {76, 2, 1}, {74, 3, 1}},
    {{74, 0, 1.5}, {73, 1.5, 0.5}, {71, 2, 2}},
    {{71, 0, 1}, {74, 1, 1}, {78, 2, 2}},
    {{76, 0, 3}},
    {{78, 0, 1}, {81, 1, 1}, {79, 2, 1}, {78, 3, 1}},
    {{76, 0, 1.5}, {74, 1.5, 0.5}, {71, 2, 2}},
    {{74, 0, 1}, {76, 1, 1}, {79, 2, 2}},
    {{76, 0, 2}, {73, 2, 2}},
};

// Melody over progression B.
const std::vector<std::vector<Tone>> kMelodyB = {
    {{74, 0, 0.5}, {76, 0.5, 0.5}, {78, 1, 1}, {79, 2, 2}},
    {{76, 0, 1.5}, {73, 1.5, 0.5}, {76, 2, 2}},
    {{73, 0, 1}, {76, 1, 1}, {81, 2, 2}},
    {{78, 0, 3}, {74, 3, 1}},
    {{79, 0, 1.5}, {78, 1.5, 0.5}, {76, 2, 1}, {74, 3, 1}},
    {{73, 0, 2}, {76, 2, 2}},
    {{74, 0, 1}, {71, 1, 1}, {74, 2, 1}, {78, 3, 1}},
    {{76, 0, 3.5}},
};

// Small, repeatable irregularities so the playing breathes (never random between builds).
double Nudge(std::uint32_t i, double amount) {
  std::uint32_t x = i * 2654435761u + 12345u;
  x ^= x >> 13;
  x *= 0x5bd1e995u;
  x ^= x >> 15;
  return ((static_cast<double>(x & 0xFFFF) / 65535.0) * 2.0 - 1.0) * amount;
}

class Writer {
 public:
  explicit Writer(MidiScore& s) : score_(s) {}
  void Note(Channel ch, int key, double start, double length, int velocity) {
    const std::uint32_t id = counter_++;
    const double late = ch == kHarp || ch == kFlute || ch == kClarinet ? Nudge(id, 0.02) : 0.0;
    const double when = start + (start > 0 ? late : 0.0);
    score_.notes.push_back({when, length, ch, key, velocity + static_cast<int>(Nudge(id + 7777u, 5.0))});
  }

 private:
  MidiScore& score_;
  std::uint32_t counter_ = 0;
};

void Accompany(Writer& w, const Bar& bar, double at, int harpVelocity, bool strings, bool cello) {
  const Chord* halves[2] = {bar.first, bar.second ? bar.second : bar.first};
  // Harp: rising and falling eighth notes through the chord.
  static const int kPattern[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  for (int e = 0; e < 8; ++e) {
    const Chord& c = *halves[e / 4];
    const int key = c.arp[static_cast<std::size_t>(kPattern[e])];
    const int accent = (e == 0 || e == 4) ? 8 : 0;
    w.Note(kHarp, key, at + e * 0.5, 1.5, harpVelocity + accent);
  }
  for (int h = 0; h < (bar.second ? 2 : 1); ++h) {
    const Chord& c = *halves[h];
    const double start = at + h * 2.0, length = bar.second ? 2.0 : 4.0;
    if (strings)
      for (int key : c.pad) w.Note(kStrings, key, start, length, 46);
    if (cello) w.Note(kCello, c.bass, start, length, 52);
  }
}

void Sing(Writer& w, Channel ch, const std::vector<Tone>& bar, double at, int transpose, int velocity) {
  for (const Tone& t : bar) w.Note(ch, t.key + transpose, at + t.beat, t.length, velocity);
}

}  // namespace

MidiScore ComposeGardenScore(double tailBeats) {
  MidiScore s;
  s.beatsPerMinute = kScoreBeatsPerMinute;
  s.programs[kHarp] = 46;      // orchestral harp
  s.programs[kFlute] = 73;     // flute
  s.programs[kStrings] = 48;   // string ensemble
  s.programs[kCello] = 42;     // cello
  s.programs[kCelesta] = 8;    // celesta
  s.programs[kClarinet] = 71;  // clarinet
  const int volume[6] = {100, 92, 70, 78, 70, 84};
  const int pan[6] = {50, 72, 64, 58, 84, 44};
  for (int ch = 0; ch < 6; ++ch) {
    s.controllers.push_back({0, ch, 7, volume[ch]});
    s.controllers.push_back({0, ch, 10, pan[ch]});
    s.controllers.push_back({0, ch, 91, 72});  // reverb: a garden, not a hall
    s.controllers.push_back({0, ch, 93, 0});
  }
  Writer w(s);
  for (int bar = 0; bar < kScoreBars; ++bar) {
    const double at = bar * 4.0;
    const int section = bar / 8, i = bar % 8;
    const Bar& chords = (section == 2) ? kProgressionB[i] : kProgressionA[i];
    switch (section) {
      case 0:  // harp and strings set the scene; the cello joins at bar 4
        Accompany(w, chords, at, 60, true, i >= 4);
        break;
      case 1:  // the flute sings the tune
        Accompany(w, chords, at, 54, true, true);
        Sing(w, kFlute, kMelodyA[static_cast<std::size_t>(i)], at, 0, 74);
        break;
      case 2:  // the lift: a new tune over B, celesta sparkles
        Accompany(w, chords, at, 54, true, true);
        Sing(w, kFlute, kMelodyB[static_cast<std::size_t>(i)], at, 0, 76);
        if (i % 2 == 0) {
          w.Note(kCelesta, chords.first->arp[4] + 24, at + 0.0, 1.0, 50);
          w.Note(kCelesta, chords.first->arp[3] + 24, at + 2.5, 1.0, 44);
        }
        break;
      default:  // the clarinet answers an octave lower, the texture thins to lead home
        Accompany(w, chords, at, 56, true, true);
        if (i < 7) Sing(w, kClarinet, kMelodyA[static_cast<std::size_t>(i)], at, -12, 66);
        break;
    }
  }
  s.lengthBeats = kScoreBeats + tailBeats;
  return s;
}

}  // namespace mediagen
