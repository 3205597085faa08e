// The product's device path (the default output device, not a loopback one), with OpenAL
// Soft's wave-file back end standing in for a sound card: what it writes is what would be
// heard. OpenAL Soft reads its configuration once per load of the library, so this runs in a
// process of its own (as ctest runs every test) or first.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "audio/audio_library.h"
#include "audio_fixtures.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/wav_reader.h"
#include "scene/clock_scene_sound.h"

namespace {

bool OpenAlMapped() {
  std::ifstream maps("/proc/self/maps");
  const std::string text((std::istreambuf_iterator<char>(maps)), std::istreambuf_iterator<char>());
  return text.find("libopenal") != std::string::npos;
}

class WaveOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    if (OpenAlMapped())
      GTEST_SKIP() << "OpenAL Soft is already loaded in this process with another configuration;"
                      " run this test on its own (ctest does)";
    dir_ = std::string(MARWICK_TEST_OUTPUT_DIR) + "/wave-output";
    std::filesystem::create_directories(dir_);
    conf_ = dir_ + "/alsoft.conf";
    wav_ = dir_ + "/out.wav";
    std::remove(wav_.c_str());
    std::ofstream(conf_) << "[general]\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                         << "[wave]\nfile = " << wav_ << "\n";
    setenv("ALSOFT_CONF", conf_.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
  void TearDown() override {
    UnloadAudioLibrary();
    unsetenv("ALSOFT_CONF");
    unsetenv("ALSOFT_DRIVERS");
  }
  // Plays the scene's music at `volume` until about 0.8 s is written; returns the file.
  std::vector<std::uint8_t> PlayMusic(int volume) {
    std::remove(wav_.c_str());
    SaverSettings settings{};
    settings.Music = 1;
    settings.MusicVolume = volume;
    SceneSoundResources res;
    res.music = music_.data();
    res.musicSize = static_cast<DWORD>(music_.size());
    AudioSystem audio;
    RunLog log;
    StartSceneSound(audio, settings, 0, res, log);
    EXPECT_TRUE(audio.available()) << "the wave back end did not open";
    // The back end writes as its mixer runs, which a busy machine slows: wait until about
    // 0.8 s of sound is in the file (30 s at most), not for a fixed time.
    const std::uintmax_t enough = 44 + 44100 * 4 * 8 / 10;
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::error_code ec;
    while (std::chrono::steady_clock::now() < limit &&
           (!std::filesystem::exists(wav_, ec) || std::filesystem::file_size(wav_, ec) < enough)) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    StopSceneSound(audio, settings);  // closes the device, which completes the file
    std::ifstream in(wav_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Amplitude of the music's tone in the written file (read with our own WAV reader).
  double MusicLevel(const std::vector<std::uint8_t>& file) {
    WavInfo info;
    const WavError err = ReadWav(file.data(), file.size(), info);
    EXPECT_EQ(err, WavError::None) << WavErrorText(err);
    if (err != WavError::None || info.channels != 2) return 0;
    std::vector<std::int16_t> pcm(info.frames * 2);
    ConvertWavToPcm16(info, 0, info.frames, pcm.data());
    // Skip the lead-in before the music started.
    std::size_t first = 0;
    while (first < info.frames && pcm[first * 2] == 0) ++first;
    std::vector<float> stereo;
    for (std::size_t i = first; i < info.frames; ++i) {
      stereo.push_back(pcm[i * 2] / 32768.0f);
      stereo.push_back(pcm[i * 2 + 1] / 32768.0f);
    }
    EXPECT_GT(stereo.size(), 2u * 8192) << "less than 0.2 s of music was written";
    return stereo.empty() ? 0 : ToneAmplitude(stereo, 44100, 440);
  }

  std::string dir_, conf_, wav_;
  std::vector<std::uint8_t> music_ = MakeOgg(Tone(2, 44100, 440, 0.5, 3 * 44100), 2, 44100);
};

}  // namespace

TEST_F(WaveOutputTest, the_written_output_holds_the_music_at_the_music_volume) {
  const double loud = MusicLevel(PlayMusic(100));
  const double quiet = MusicLevel(PlayMusic(30));
  EXPECT_NEAR(loud, 0.5, 0.08);
  EXPECT_NEAR(quiet / loud, 0.3, 0.03);
}
