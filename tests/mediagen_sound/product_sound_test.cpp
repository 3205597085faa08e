// The music (SOUND 468) and the ambient effect (WAVE 475) as the media build wrote them:
// their formats and lengths, and that each loops without a click: playing the last sample
// and then the first is no bigger a step than the sound makes anyway, and neither end
// fades to silence.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <vorbis/vorbisfile.h>

namespace fs = std::filesystem;

namespace {

std::string MediaDir() {
#ifdef MEDIAGEN_MEDIA_DIR
  return MEDIAGEN_MEDIA_DIR;
#else
  return std::string(MARWICK_BINARY_DIR) + "/media";
#endif
}

std::string SoundGenerator() {
#ifdef MEDIAGEN_SOUND_EXE
  return MEDIAGEN_SOUND_EXE;
#else
  return std::string(MARWICK_BINARY_DIR) + "/bin/mediagen_sound";
#endif
}

std::vector<char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct Decoded {
  int channels = 0;
  long rate = 0;
  std::vector<std::vector<float>> samples;  // per channel
};

Decoded DecodeVorbis(const std::string& path) {
  Decoded d;
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) {
    ADD_FAILURE() << path << " is not an Ogg Vorbis stream";
    return d;
  }
  const vorbis_info* info = ov_info(&vf, -1);
  d.channels = info->channels;
  d.rate = info->rate;
  d.samples.resize(static_cast<std::size_t>(d.channels));
  int section = 0;
  for (;;) {
    float** pcm = nullptr;
    const long n = ov_read_float(&vf, &pcm, 4096, &section);
    if (n <= 0) break;
    for (int c = 0; c < d.channels; ++c) d.samples[static_cast<std::size_t>(c)].insert(d.samples[static_cast<std::size_t>(c)].end(), pcm[c], pcm[c] + n);
  }
  ov_clear(&vf);
  return d;
}

float Rms(const std::vector<float>& x, std::size_t from, std::size_t count) {
  double s = 0;
  for (std::size_t i = from; i < from + count; ++i) s += static_cast<double>(x[i]) * x[i];
  return static_cast<float>(std::sqrt(s / static_cast<double>(count)));
}

// Checks that the wrap from the last sample to the first is an ordinary step of the signal
// and that the sound is alive at both ends.
void ExpectSeamlessLoop(const std::vector<float>& x, long rate, const std::string& what) {
  ASSERT_GT(x.size(), 1000u) << what;
  std::vector<float> steps;
  steps.reserve(x.size());
  for (std::size_t i = 1; i < x.size(); ++i) steps.push_back(std::fabs(x[i] - x[i - 1]));
  std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 99 / 100), steps.end());
  const float p99 = steps[steps.size() * 99 / 100];
  const float wrap = std::fabs(x.front() - x.back());
  EXPECT_LE(wrap, p99) << what << ": the loop point jumps by " << wrap << " (99th percentile step " << p99 << ")";
  const std::size_t quarter = static_cast<std::size_t>(rate / 4);
  const float head = Rms(x, 0, quarter), tail = Rms(x, x.size() - quarter, quarter);
  EXPECT_GT(head, 0.005f) << what << ": silence at the start of the loop";
  EXPECT_GT(tail, 0.005f) << what << ": silence at the end of the loop";
  EXPECT_LT(std::max(head, tail) / std::min(head, tail), 4.0f) << what << ": the level jumps at the loop point";
}

TEST(ProductSound, MusicIsStereoVorbisAt44100HzBetweenOneAndTwoMinutes) {
  const Decoded d = DecodeVorbis(MediaDir() + "/music_468.ogg");
  ASSERT_EQ(d.channels, 2);
  EXPECT_EQ(d.rate, 44100);
  const double seconds = static_cast<double>(d.samples[0].size()) / 44100.0;
  EXPECT_GE(seconds, 60.0);
  EXPECT_LE(seconds, 120.0);
  float peak = 0;
  for (const auto& ch : d.samples)
    for (float v : ch) peak = std::max(peak, std::fabs(v));
  EXPECT_LT(peak, 1.0f) << "clipped";
  EXPECT_GT(peak, 0.3f) << "far too quiet";
}

TEST(ProductSound, MusicNeverFallsSilent) {
  const Decoded d = DecodeVorbis(MediaDir() + "/music_468.ogg");
  ASSERT_EQ(d.channels, 2);
  const std::size_t window = 44100 / 4;
  for (std::size_t at = 0; at + window <= d.samples[0].size(); at += window)
    ASSERT_GT(Rms(d.samples[0], at, window) + Rms(d.samples[1], at, window), 0.02f) << "a gap at " << at / 44100.0 << " s";
}

TEST(ProductSound, MusicLoopsWithoutAClick) {
  const Decoded d = DecodeVorbis(MediaDir() + "/music_468.ogg");
  ASSERT_EQ(d.channels, 2);
  ExpectSeamlessLoop(d.samples[0], d.rate, "left");
  ExpectSeamlessLoop(d.samples[1], d.rate, "right");
}

// Where the loop's ends meet, the last 50 ms and the first 50 ms are as loud as each other
// (within 1.5 dB, about what two neighbouring stretches of one held chord differ by) and the
// step between the last and the first sample is an ordinary one. A downbeat at the join is
// heard as the restart: the end of a bar is some 5 dB under the attack of the next.
TEST(ProductSound, MusicEndsAsLoudAsItStarts) {
  const Decoded d = DecodeVorbis(MediaDir() + "/music_468.ogg");
  ASSERT_EQ(d.channels, 2);
  const std::size_t window = static_cast<std::size_t>(d.rate / 20);
  for (int c = 0; c < 2; ++c) {
    const std::vector<float>& x = d.samples[static_cast<std::size_t>(c)];
    ASSERT_GT(x.size(), 2 * window);
    const float head = Rms(x, 0, window), tail = Rms(x, x.size() - window, window);
    const double db = 20.0 * std::log10(static_cast<double>(tail) / head);
    EXPECT_LT(std::fabs(db), 1.5) << "channel " << c << ": last 50 ms " << tail << ", first 50 ms " << head;
    float largestNearby = 0;  // the steps the music takes just before the join
    for (std::size_t i = x.size() - window; i < x.size(); ++i) largestNearby = std::max(largestNearby, std::fabs(x[i] - x[i - 1]));
    EXPECT_LE(std::fabs(x.front() - x.back()), largestNearby) << "channel " << c;
  }
}

std::uint32_t Le32(const std::vector<char>& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
                                    static_cast<unsigned char>(b[at + 2]) << 16 | static_cast<unsigned char>(b[at + 3]) << 24);
}
unsigned Le16(const std::vector<char>& b, std::size_t at) {
  return static_cast<unsigned>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

TEST(ProductSound, AmbientIsMonoPcm16BitAt16kHzOfAboutElevenSecondsAndLoops) {
  const std::vector<char> b = Bytes(MediaDir() + "/ambient_475.wav");
  ASSERT_GE(b.size(), 44u);
  EXPECT_EQ(std::string(b.data(), 4), "RIFF");
  EXPECT_EQ(std::string(b.data() + 8, 8), "WAVEfmt ");
  EXPECT_EQ(Le32(b, 4), b.size() - 8);
  EXPECT_EQ(Le16(b, 20), 1u);      // PCM
  EXPECT_EQ(Le16(b, 22), 1u);      // mono
  EXPECT_EQ(Le32(b, 24), 16000u);  // samples per second
  EXPECT_EQ(Le16(b, 34), 16u);     // bits per sample
  ASSERT_EQ(std::string(b.data() + 36, 4), "data");
  const std::uint32_t dataBytes = Le32(b, 40);
  ASSERT_EQ(dataBytes, b.size() - 44);
  const double seconds = dataBytes / 2.0 / 16000.0;
  EXPECT_NEAR(seconds, 11.0, 0.5);
  std::vector<float> x(dataBytes / 2);
  for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<float>(static_cast<std::int16_t>(Le16(b, 44 + 2 * i))) / 32768.0f;
  ExpectSeamlessLoop(x, 16000, "ambient");

  // Birdsong is high (chirps of 2-5 kHz), the breeze low. The first difference lifts high
  // frequencies (gain 2 sin(pi f / 16000): about 1.3 at 3.5 kHz, 0.1 at 300 Hz), so the ratio of
  // its level to the signal's tells which one a 20 ms stretch is made of.
  const std::size_t window = 320;
  int birds = 0, breeze = 0, windows = 0;
  for (std::size_t at = 1; at + window <= x.size(); at += window, ++windows) {
    double level = 0, rise = 0;
    for (std::size_t i = at; i < at + window; ++i) {
      level += static_cast<double>(x[i]) * x[i];
      rise += static_cast<double>(x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    }
    const double ratio = std::sqrt(rise / std::max(level, 1e-12));
    birds += ratio > 0.8 ? 1 : 0;
    breeze += ratio < 0.4 ? 1 : 0;
  }
  EXPECT_GT(birds, windows / 20) << "too little birdsong";
  EXPECT_GT(breeze, windows / 4) << "too little breeze between the songs";
}

TEST(SoundGenerator, ASecondRunWritesTheSameBytes) {
  const fs::path fresh = fs::path(MARWICK_TEST_OUTPUT_DIR) / "mediagen_sound_rerun";
  fs::remove_all(fresh);
  fs::create_directories(fresh);
  const std::string command = "\"" + SoundGenerator() + "\" \"" + fresh.string() + "\" > /dev/null";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  for (const char* name : {"music_468.ogg", "ambient_475.wav"}) {
    const std::vector<char> again = Bytes(fresh / name);
    EXPECT_FALSE(again.empty()) << name;
    EXPECT_TRUE(again == Bytes(fs::path(MediaDir()) / name)) << name << " differs between two runs";
  }
  fs::remove_all(fresh);
}

}  // namespace
