// The music: "Morning in the Garden", a calm piece in D major for harp, flute, clarinet,
// strings, cello and celesta, 32 bars at 80 beats per minute (96 seconds). Its last bar
// (A suspended resolving to A) leads back into its first (D major ninth), so it loops.
#pragma once

#include "midi_file.h"

namespace mediagen {

constexpr double kScoreBeatsPerMinute = 80.0;
constexpr int kScoreBars = 32;
constexpr double kScoreBeats = kScoreBars * 4.0;

// The composed piece. `tailBeats` of silence follow the last bar so that ringing notes and
// reverb are rendered too (they are folded onto the start of the loop afterwards).
MidiScore ComposeGardenScore(double tailBeats);

}  // namespace mediagen
