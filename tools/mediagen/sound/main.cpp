// mediagen_sound OUTDIR
// Writes the product's sound: OUTDIR/music_468.ogg (the composed piece, rendered by
// FluidSynth, folded into a seamless 96-second loop, Ogg Vorbis 44.1 kHz stereo) and
// OUTDIR/ambient_475.wav (birdsong and breeze, 11 s, 16 kHz mono 16-bit PCM, loopable).
// The same build writes the same bytes.
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>

#include "garden_ambience.h"
#include "garden_score.h"
#include "ogg_vorbis_writer.h"
#include "seamless_loop.h"
#include "synth_render.h"
#include "wave_file.h"

namespace {

void Save(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
    return 2;
  }
  using namespace mediagen;
  try {
    const std::filesystem::path outDir = argv[1];
    constexpr int kRate = 44100;
    constexpr double kTailBeats = 8.0;  // six seconds of release and reverb
    const MidiScore score = ComposeGardenScore(kTailBeats);
    StereoBuffer rendered = RenderWithFluidSynth(EncodeMidi(score), (outDir / "sound-work").string(), kRate);
    std::filesystem::remove_all(outDir / "sound-work");
    const std::size_t loopFrames =
        static_cast<std::size_t>(std::llround(kScoreBeats * 60.0 / kScoreBeatsPerMinute * kRate));
    if (rendered.frames() < loopFrames) throw std::runtime_error("the synthesiser stopped before the end of the piece");
    // The file starts a sixteenth before the first downbeat, halfway between the harp's last
    // two eighth notes, so the loop's ends meet inside a sounding note (see TurnLoop).
    constexpr double kLeadInBeats = 0.25;
    const std::size_t leadIn = static_cast<std::size_t>(std::llround(kLeadInBeats * 60.0 / kScoreBeatsPerMinute * kRate));
    std::vector<float> left = TurnLoop(FoldIntoLoop(rendered.left, loopFrames), loopFrames - leadIn);
    std::vector<float> right = TurnLoop(FoldIntoLoop(rendered.right, loopFrames), loopFrames - leadIn);
    NormaliseTogether({&left, &right}, 0.89f);
    Save(outDir / "music_468.ogg", EncodeOggVorbis({&left, &right}, kRate, 0.3f, "Morning in the Garden"));

    const std::vector<float> ambience = SynthesiseGardenAmbience();
    Save(outDir / "ambient_475.wav", EncodeWave16(ambience, 1, kAmbienceSampleRate));
    std::printf("mediagen_sound: music_468.ogg (%.1f s) and ambient_475.wav (%.1f s) in %s\n",
                static_cast<double>(loopFrames) / kRate, static_cast<double>(ambience.size()) / kAmbienceSampleRate,
                argv[1]);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mediagen_sound: %s\n", e.what());
    return 1;
  }
  return 0;
}
