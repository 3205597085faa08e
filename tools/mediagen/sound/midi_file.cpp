#include "midi_file.h"

#include <algorithm>
#include <cmath>

namespace mediagen {
namespace {

constexpr int kTicksPerQuarter = 480;

struct Event {
  std::uint32_t tick;
  int order;  // 0 controllers/programs, 1 note off, 2 note on
  std::vector<std::uint8_t> bytes;
};

std::uint32_t Ticks(double beats) { return static_cast<std::uint32_t>(std::llround(beats * kTicksPerQuarter)); }

void PutVarLen(std::vector<std::uint8_t>& out, std::uint32_t v) {
  std::uint8_t buf[5];
  int n = 0;
  buf[n++] = static_cast<std::uint8_t>(v & 0x7F);
  while ((v >>= 7) != 0) buf[n++] = static_cast<std::uint8_t>(0x80 | (v & 0x7F));
  while (n > 0) out.push_back(buf[--n]);
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<std::uint8_t>((v >> s) & 0xFF));
}

std::uint8_t Clamp7(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 127)); }

}  // namespace

std::vector<std::uint8_t> EncodeMidi(const MidiScore& score) {
  std::vector<Event> events;
  for (int ch = 0; ch < 16; ++ch) {
    events.push_back({0, 0, {static_cast<std::uint8_t>(0xC0 | ch), Clamp7(score.programs[ch])}});
  }
  for (const MidiController& c : score.controllers) {
    events.push_back({Ticks(c.atBeats), 0,
                      {static_cast<std::uint8_t>(0xB0 | (c.channel & 15)), Clamp7(c.controller), Clamp7(c.value)}});
  }
  for (const MidiNote& n : score.notes) {
    const std::uint8_t ch = static_cast<std::uint8_t>(n.channel & 15);
    events.push_back({Ticks(n.startBeats), 2, {static_cast<std::uint8_t>(0x90 | ch), Clamp7(n.key), Clamp7(n.velocity)}});
    events.push_back({Ticks(n.startBeats + n.lengthBeats), 1, {static_cast<std::uint8_t>(0x80 | ch), Clamp7(n.key), 0}});
  }
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
  });

  std::vector<std::uint8_t> track;
  // Tempo: microseconds per quarter note.
  const std::uint32_t tempo = static_cast<std::uint32_t>(std::llround(60000000.0 / score.beatsPerMinute));
  track.insert(track.end(), {0x00, 0xFF, 0x51, 0x03, static_cast<std::uint8_t>(tempo >> 16),
                             static_cast<std::uint8_t>(tempo >> 8), static_cast<std::uint8_t>(tempo)});
  std::uint32_t now = 0;
  for (const Event& e : events) {
    PutVarLen(track, e.tick - now);
    now = e.tick;
    track.insert(track.end(), e.bytes.begin(), e.bytes.end());
  }
  const std::uint32_t end = std::max(now, Ticks(score.lengthBeats));
  PutVarLen(track, end - now);
  track.insert(track.end(), {0xFF, 0x2F, 0x00});

  std::vector<std::uint8_t> file = {'M', 'T', 'h', 'd'};
  Put32(file, 6);
  file.insert(file.end(), {0, 0, 0, 1, static_cast<std::uint8_t>(kTicksPerQuarter >> 8),
                           static_cast<std::uint8_t>(kTicksPerQuarter & 0xFF)});
  file.insert(file.end(), {'M', 'T', 'r', 'k'});
  Put32(file, static_cast<std::uint32_t>(track.size()));
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

}  // namespace mediagen
