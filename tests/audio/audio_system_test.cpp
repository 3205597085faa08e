// AudioSystem over the real back end (OpenAL Soft on a loopback device).
#include "audio/audio_system.h"

#include <gtest/gtest.h>

#include "audio/audio_library.h"
#include "audio_fixtures.h"
#include "platform/audio/audio_backend.h"
#include "support/message_box_recorder.h"

namespace {

class AudioSystemTest : public LoopbackAudioTest {
 protected:
  // A 16 kHz mono effect of 1000 Hz, 1 s, like the product's ambient sound.
  std::vector<std::uint8_t> effect_ = MakeWav(Tone(1, 16000, 1000, 0.5, 16000), 1, 16000);
  // 2 s of 440 Hz stereo music.
  std::vector<std::uint8_t> music_ = MakeOgg(Tone(2, kRate, 440, 0.5, 2 * kRate), 2, kRate);
};

}  // namespace

TEST_F(AudioSystemTest, init_applies_the_volume_and_close_restores_it_and_unloads) {
  AudioSystem audio;
  audio.SetVolumeToApply(30);
  audio.Init(0);
  ASSERT_TRUE(audio.available());
  EXPECT_TRUE(audio.has3D());
  EXPECT_TRUE(AudioLibraryLoaded());
  EXPECT_EQ(audio.savedOutputVolume(), 100);
  EXPECT_EQ(g_audioFunctions.BASS_GetVolume(), 30);
  audio.SetVolume(55);
  EXPECT_EQ(audio.volume(), 55);
  EXPECT_EQ(g_audioFunctions.BASS_GetVolume(), 55);

  audio.Close();
  EXPECT_FALSE(audio.available());
  EXPECT_FALSE(AudioLibraryLoaded());
  EXPECT_EQ(g_audioFunctions.BASS_Init, nullptr) << "the table is emptied with the library";
  EXPECT_EQ(audio.volume(), 100) << "the saved output volume was put back";
}

TEST_F(AudioSystemTest, a_missing_library_is_silence_not_an_error) {
  SetAudioBackendOptions({.libraryName = "libopenal-absent.so.9", .loopback = true});
  MessageBoxRecorder boxes;
  const int loadsBefore = AudioBackendLoadCount();
  AudioSystem audio;
  audio.Init(0);
  EXPECT_FALSE(audio.available());
  EXPECT_FALSE(AudioLibraryLoaded());
  EXPECT_EQ(AudioBackendLoadCount(), loadsBefore);
  // Every operation is harmless; creation still appends an (invalid) entry.
  EXPECT_EQ(audio.CreateStreamFromMemory(music_.data(), static_cast<DWORD>(music_.size()), 0), 0);
  EXPECT_FALSE(audio.stream(0).valid);
  EXPECT_EQ(audio.LoadSampleFromMemory(effect_.data(), static_cast<DWORD>(effect_.size()), 0), 0);
  EXPECT_FALSE(audio.sample(0).valid);
  audio.PlayStream(0, true);
  audio.PlaySample(0, true);
  audio.SetSamplePosition(0, {1, 2, 3}, {});
  audio.Close();
  EXPECT_TRUE(boxes.shown().empty());
}

TEST_F(AudioSystemTest, creation_returns_the_index_also_when_it_fails) {
  AudioSystem audio;
  audio.Init(0);
  ASSERT_TRUE(audio.available());
  const std::uint8_t junk[] = "this is not a sound file";
  EXPECT_EQ(audio.CreateStreamFromMemory(junk, sizeof junk, 0), 0);
  EXPECT_FALSE(audio.stream(0).valid);
  EXPECT_EQ(audio.CreateStreamFromMemory(music_.data(), static_cast<DWORD>(music_.size()), 0), 1);
  EXPECT_TRUE(audio.stream(1).valid);
  EXPECT_STREQ(audio.stream(1).name, "Stream");
  EXPECT_EQ(audio.LoadSampleFromMemory(junk, sizeof junk, 0), 0);
  EXPECT_FALSE(audio.sample(0).valid);
  EXPECT_EQ(audio.LoadSampleFromMemory(effect_.data(), static_cast<DWORD>(effect_.size()), 0), 1);
  EXPECT_TRUE(audio.sample(1).valid);
  EXPECT_STREQ(audio.sample(1).name, "Sample");
  EXPECT_EQ(audio.sample(1).channel, 0u) << "no channel until first played";
  audio.Close();
}

TEST_F(AudioSystemTest, indices_outside_the_lists_or_of_failed_entries_do_nothing) {
  AudioSystem audio;
  audio.Init(0);
  const std::uint8_t junk[] = "junk";
  audio.CreateStreamFromMemory(music_.data(), static_cast<DWORD>(music_.size()), 0);  // 0
  audio.CreateStreamFromMemory(junk, sizeof junk, 0);                                  // 1
  audio.LoadSampleFromMemory(effect_.data(), static_cast<DWORD>(effect_.size()), BASS_SAMPLE_3D);
  audio.LoadSampleFromMemory(junk, sizeof junk, 0);
  for (int index : {-1, 1, 2, 100}) {
    audio.PlayStream(index, true);
    audio.PlaySample(index, true);
    audio.SetSample3DAttributes(index, 10, 0, 360, 360, 0);
    audio.SetSamplePosition(index, {5, 5, 5}, {1, 1, 1});
  }
  EXPECT_EQ(AudioBackendPlayingCount(), 0);
  EXPECT_EQ(audio.sample(0).channel, 0u);
  EXPECT_EQ(audio.sample(0).position.x, 0.0f);
  EXPECT_LT(ChannelRms(Render(4096), 0, 0, 4096), 1e-6);
  audio.Close();
}

TEST_F(AudioSystemTest, play_sample_twice_keeps_one_channel) {
  AudioSystem audio;
  audio.Init(0);
  const int fx = audio.LoadSampleFromMemory(effect_.data(), static_cast<DWORD>(effect_.size()),
                                            BASS_SAMPLE_3D | BASS_SAMPLE_OVER_DIST);
  audio.PlaySample(fx, true);
  const HCHANNEL first = audio.sample(fx).channel;
  ASSERT_NE(first, 0u);
  const double once = ChannelRms(Render(8192), 0, 0, 8192);
  audio.PlaySample(fx, true);
  EXPECT_EQ(audio.sample(fx).channel, first);
  EXPECT_EQ(AudioBackendPlayingCount(), 1);
  const double twice = ChannelRms(Render(8192), 0, 0, 8192);
  EXPECT_GT(once, 0.1);
  EXPECT_NEAR(twice, once, once * 0.05) << "a second channel would double the level";
  audio.Close();
}

TEST_F(AudioSystemTest, a_stopped_sample_plays_again_on_its_channel) {
  AudioSystem audio;
  audio.Init(0);
  const int fx = audio.LoadSampleFromMemory(effect_.data(), static_cast<DWORD>(effect_.size()), 0);
  audio.PlaySample(fx, false);
  Render(kRate + 4096);  // 1 s effect: over
  EXPECT_EQ(g_audioFunctions.BASS_ChannelIsActive(audio.sample(fx).channel), BASS_ACTIVE_STOPPED);
  audio.PlaySample(fx, false);
  EXPECT_EQ(g_audioFunctions.BASS_ChannelIsActive(audio.sample(fx).channel), BASS_ACTIVE_PLAYING);
  EXPECT_GT(ChannelRms(Render(4096), 0, 0, 4096), 0.1);
  audio.Close();
}

TEST_F(AudioSystemTest, the_effect_fades_with_distance_beyond_its_minimum) {
  AudioSystem audio;
  audio.Init(0);
  const int fx = audio.LoadSampleFromMemory(effect_.data(), static_cast<DWORD>(effect_.size()),
                                            BASS_SAMPLE_3D | BASS_SAMPLE_OVER_DIST);
  audio.PlaySample(fx, true);
  audio.SetSample3DAttributes(fx, 10.0f, 0.0f, 360, 360, 0);
  auto levelAt = [&](float distance) {
    audio.SetSamplePosition(fx, {0, 0, -distance}, {});
    Render(2048);  // let the gain settle
    const auto mix = Render(8192);
    return ToneAmplitude(mix, kRate, 1000);
  };
  const double at5 = levelAt(5);
  const double at10 = levelAt(10);
  const double at20 = levelAt(20);
  const double at100 = levelAt(100);
  EXPECT_NEAR(at5, at10, at10 * 0.05) << "no louder inside the minimum distance";
  EXPECT_NEAR(at20 / at10, 0.5, 0.03);
  EXPECT_NEAR(at100 / at10, 0.1, 0.01) << "no maximum distance: it keeps fading";
  EXPECT_FLOAT_EQ(audio.sample(fx).position.z, -100.0f);
  audio.Close();
}

TEST_F(AudioSystemTest, a_second_init_keeps_the_open_device) {
  AudioSystem audio;
  audio.Init(0);
  audio.Init(0);
  EXPECT_TRUE(audio.available());
  const int s = audio.CreateStreamFromMemory(music_.data(), static_cast<DWORD>(music_.size()), 0);
  EXPECT_TRUE(audio.stream(s).valid);
  audio.Close();
  EXPECT_FALSE(AudioLibraryLoaded());
}
