// Renders a MIDI file to stereo samples with the FluidSynth command-line program and a
// General MIDI soundfont (Debian: fluidsynth, fluid-soundfont-gm). Settings are fixed and
// the output is 32-bit float (no dither), so the same score renders to the same samples.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mediagen {

struct StereoBuffer {
  int sampleRate = 44100;
  std::vector<float> left, right;
  std::size_t frames() const { return left.size(); }
};

// Writes `midi` to workDir, runs the synthesiser, reads the samples back and removes the
// temporary files. Throws std::runtime_error with the reason on any failure.
StereoBuffer RenderWithFluidSynth(const std::vector<std::uint8_t>& midi, const std::string& workDir, int sampleRate);

}  // namespace mediagen
