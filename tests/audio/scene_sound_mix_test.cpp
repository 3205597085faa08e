// What a listener hears from the scene's sound settings: the mix of the loopback device.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "audio/audio_library.h"
#include "audio_fixtures.h"
#include "platform/audio/audio_backend.h"
#include "scene/clock_scene_sound.h"

namespace {

constexpr double kMusicHz = 440.0;
constexpr double kEffectHz = 1000.0;

class SceneSoundMixTest : public LoopbackAudioTest {
 protected:
  SaverSettings Settings(int music, int sfx, int volume) {
    SaverSettings s{};
    s.Music = music;
    s.SFX = sfx;
    s.MusicVolume = volume;
    return s;
  }
  SceneSoundResources Resources() {
    SceneSoundResources r;
    r.music = music_.data();
    r.musicSize = static_cast<DWORD>(music_.size());
    r.effect = effect_.data();
    r.effectSize = static_cast<DWORD>(effect_.size());
    return r;
  }
  // Starts the scene's sound, skips the first 0.1 s and returns 0.5 s of the mix.
  std::vector<float> Listen(const SaverSettings& settings) {
    indices_ = StartSceneSound(audio_, settings, 0, Resources(), log_);
    Render(4410);
    return Render(kRate / 2);
  }

  std::vector<std::uint8_t> music_ = MakeOgg(Tone(2, kRate, kMusicHz, 0.5, 3 * kRate), 2, kRate);
  std::vector<std::uint8_t> effect_ = MakeWav(Tone(1, 16000, kEffectHz, 0.5, 16000 * 2), 1, 16000);
  AudioSystem audio_;
  RunLog log_;
  SceneSoundIndices indices_;
};

}  // namespace

TEST_F(SceneSoundMixTest, the_music_plays_at_the_music_volume) {
  const auto loud = Listen(Settings(1, 0, 100));
  StopSceneSound(audio_, Settings(1, 0, 100));
  AudioSystem quieter;
  const auto quiet = [&] {
    indices_ = StartSceneSound(quieter, Settings(1, 0, 30), 0, Resources(), log_);
    Render(4410);
    return Render(kRate / 2);
  }();
  EXPECT_EQ(quieter.volume(), 30);
  StopSceneSound(quieter, Settings(1, 0, 30));

  const double loudLevel = ToneAmplitude(loud, kRate, kMusicHz);
  const double quietLevel = ToneAmplitude(quiet, kRate, kMusicHz);
  EXPECT_NEAR(loudLevel, 0.5, 0.05) << "stereo music reaches each side at its own level";
  EXPECT_NEAR(quietLevel / loudLevel, 0.30, 0.01);
  EXPECT_LT(ToneAmplitude(loud, kRate, kEffectHz), 0.01) << "SFX off: no effect";
}

TEST_F(SceneSoundMixTest, sfx_without_music_plays_only_the_effect) {
  const auto mix = Listen(Settings(0, 1, 100));
  EXPECT_EQ(indices_.music, -1);
  EXPECT_EQ(audio_.streamCount(), 0) << "the music is not even opened";
  EXPECT_GT(ToneAmplitude(mix, kRate, kEffectHz), 0.2);
  EXPECT_LT(ToneAmplitude(mix, kRate, kMusicHz), 0.01);
  StopSceneSound(audio_, Settings(0, 1, 100));
}

TEST_F(SceneSoundMixTest, both_on_mixes_music_and_effect_and_the_volume_scales_both) {
  const auto mix = Listen(Settings(1, 1, 50));
  EXPECT_NEAR(ToneAmplitude(mix, kRate, kMusicHz), 0.25, 0.03);
  EXPECT_GT(ToneAmplitude(mix, kRate, kEffectHz), 0.1);
  StopSceneSound(audio_, Settings(1, 1, 50));
  EXPECT_FALSE(AudioLibraryLoaded());
}

TEST_F(SceneSoundMixTest, both_off_loads_nothing) {
  const int loads = AudioBackendLoadCount();
  indices_ = StartSceneSound(audio_, Settings(0, 0, 100), 0, Resources(), log_);
  EXPECT_EQ(AudioBackendLoadCount(), loads);
  EXPECT_FALSE(AudioLibraryLoaded());
  EXPECT_EQ(indices_.music, -1);
  EXPECT_EQ(indices_.effect, -1);
  EXPECT_EQ(audio_.streamCount() + audio_.sampleCount(), 0);
  StopSceneSound(audio_, Settings(0, 0, 100));
  EXPECT_EQ(AudioBackendLoadCount(), loads);
}

TEST_F(SceneSoundMixTest, a_missing_resource_leaves_the_other_sound_playing) {
  SceneSoundResources onlyMusic = Resources();
  onlyMusic.effect = nullptr;
  onlyMusic.effectSize = 0;
  indices_ = StartSceneSound(audio_, Settings(1, 1, 100), 0, onlyMusic, log_);
  EXPECT_EQ(indices_.effect, -1);
  EXPECT_EQ(audio_.sampleCount(), 0);
  Render(4410);
  const auto mix = Render(kRate / 2);
  EXPECT_GT(ToneAmplitude(mix, kRate, kMusicHz), 0.4);
  StopSceneSound(audio_, Settings(1, 1, 100));
}

TEST_F(SceneSoundMixTest, an_undecodable_music_resource_is_silent) {
  const std::uint8_t junk[] = "OggS but not really a Vorbis stream at all";
  SceneSoundResources r = Resources();
  r.music = junk;
  r.musicSize = sizeof junk;
  indices_ = StartSceneSound(audio_, Settings(1, 1, 100), 0, r, log_);
  ASSERT_EQ(indices_.music, 0);
  EXPECT_FALSE(audio_.stream(0).valid);
  const auto mix = Render(kRate / 2);
  EXPECT_LT(ToneAmplitude(mix, kRate, kMusicHz), 0.01);
  EXPECT_GT(ToneAmplitude(mix, kRate, kEffectHz), 0.2) << "the effect is unaffected";
  StopSceneSound(audio_, Settings(1, 1, 100));
}

TEST_F(SceneSoundMixTest, a_missing_library_is_silent) {
  SetAudioBackendOptions({.libraryName = "/nonexistent/libopenal.so.1", .loopback = true});
  indices_ = StartSceneSound(audio_, Settings(1, 1, 100), 0, Resources(), log_);
  EXPECT_FALSE(audio_.available());
  EXPECT_FALSE(AudioLibraryLoaded());
  std::vector<float> out(1024);
  EXPECT_FALSE(RenderAudioLoopback(out.data(), 512)) << "no device was opened";
  StopSceneSound(audio_, Settings(1, 1, 100));
}

TEST_F(SceneSoundMixTest, out_of_range_music_volume_is_clamped_not_wrapped) {
  indices_ = StartSceneSound(audio_, Settings(1, 0, 300), 0, Resources(), log_);
  EXPECT_EQ(audio_.volume(), 100);
  StopSceneSound(audio_, Settings(1, 0, 300));
}

// The music loops over its end without a gap: a short piece rendered for several rounds never
// drops in level, and a looped WAV stream stays one continuous sine across the loop point.
TEST_F(SceneSoundMixTest, the_music_loops_over_its_end_without_a_gap) {
  // 0.5 s of 441 Hz: a whole number of periods, so the looped signal is one long sine.
  music_ = MakeOgg(Tone(2, kRate, 441, 0.5, kRate / 2), 2, kRate);
  indices_ = StartSceneSound(audio_, Settings(1, 0, 100), 0, Resources(), log_);
  const auto mix = Render(kRate * 2);  // four rounds
  constexpr std::size_t kWindow = 441;  // 10 ms
  double lowest = 1.0;
  for (std::size_t at = 2 * kWindow; at + kWindow <= mix.size() / 2; at += kWindow / 2)
    lowest = std::min(lowest, ChannelRms(mix, 0, at, at + kWindow));
  EXPECT_GT(lowest, 0.30) << "a 10 ms window dropped towards silence (a sine of 0.5 has 0.354)";
  EXPECT_EQ(g_audioFunctions.BASS_ChannelIsActive(audio_.stream(indices_.music).stream),
            BASS_ACTIVE_PLAYING);
  StopSceneSound(audio_, Settings(1, 0, 100));
}

TEST_F(SceneSoundMixTest, the_loop_point_joins_sample_exactly) {
  // 441 Hz at 44100 Hz is 100 frames a period; 1000 frames is exactly 10 periods.
  music_ = MakeWav(Tone(2, kRate, 441, 0.5, 1000), 2, kRate);
  indices_ = StartSceneSound(audio_, Settings(1, 0, 100), 0, Resources(), log_);
  const auto mix = Render(20000);  // twenty loop points, several inside one stream buffer
  const auto expected = Tone(1, kRate, 441, 0.5, 20000);
  double worst = 0;
  for (std::size_t i = 500; i < 20000; ++i)  // past the start; loop points at 1000, 2000, ...
    worst = std::max(worst, std::fabs(static_cast<double>(mix[i * 2]) - expected[i]));
  EXPECT_LT(worst, 1e-3) << "the looped stream left the continuous sine";
  StopSceneSound(audio_, Settings(1, 0, 100));
}

TEST_F(SceneSoundMixTest, without_looping_the_music_ends) {
  music_ = MakeWav(Tone(2, kRate, 441, 0.5, kRate / 4), 2, kRate);
  AudioSystem& audio = audio_;
  audio.Init(0);
  const int m = audio.CreateStreamFromMemory(music_.data(), static_cast<DWORD>(music_.size()), 0);
  audio.PlayStream(m, false);
  const auto mix = Render(kRate);
  EXPECT_GT(ChannelRms(mix, 0, 0, kRate / 8), 0.3);
  EXPECT_LT(ChannelRms(mix, 0, kRate / 2, kRate), 1e-6);
  EXPECT_EQ(g_audioFunctions.BASS_ChannelIsActive(audio.stream(m).stream), BASS_ACTIVE_STOPPED);
  audio.Close();
}
