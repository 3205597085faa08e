// A minimal Standard MIDI File writer (format 0, one track): notes, program changes,
// controllers and one tempo. Enough to hand a composed score to a synthesiser.
#pragma once

#include <cstdint>
#include <vector>

namespace mediagen {

struct MidiNote {
  double startBeats = 0;     // from the start of the piece, in quarter notes
  double lengthBeats = 1;
  int channel = 0;           // 0..15
  int key = 60;              // MIDI key number, 60 = middle C
  int velocity = 80;         // 1..127
};

struct MidiController {
  double atBeats = 0;
  int channel = 0;
  int controller = 7;        // 7 volume, 10 pan, 91 reverb send, 93 chorus send
  int value = 100;
};

struct MidiScore {
  double beatsPerMinute = 80;
  int programs[16] = {};     // General MIDI program per channel (set at time 0)
  std::vector<MidiController> controllers;
  std::vector<MidiNote> notes;
  double lengthBeats = 0;    // the end of track event is placed here
};

// Encodes the score as a format-0 file with 480 ticks per quarter note. Events at the same
// tick are ordered note-off before note-on, so a repeated note is re-struck cleanly.
std::vector<std::uint8_t> EncodeMidi(const MidiScore& score);

}  // namespace mediagen
