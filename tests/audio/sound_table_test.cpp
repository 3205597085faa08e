// The sound table's bookkeeping over a device that only records what it is asked: the same
// rules hold over OpenAL and DirectSound because both run this code.
#include "platform/audio/sound_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sound_fixture_writer.h"

namespace {

struct FakeVoice : SoundDeviceData {
  bool playing = false;
  int plays = 0;
  int pushes = 0;
  AudioVector pushedPosition;
};

FakeVoice& Fake(const SoundVoice& v) { return static_cast<FakeVoice&>(*v.device); }

class FakeDevice final : public SoundDevice {
 public:
  int openError = BASS_OK;
  bool with3D = true;
  int liveVoices = 0;
  int liveSamples = 0;
  int factorPushes = 0;
  int commits = 0;
  AudioVector listener;

  int Open(DWORD, DWORD, HWND) override { return openError; }
  void Close() override {}
  bool Has3D() const override { return with3D; }
  void ApplyVolume(SoundTable&) override {}
  AudioVector ListenerPosition() const override { return listener; }
  void ApplyFactors(const SoundTable&) override { ++factorPushes; }
  void PushSpatial(const SoundTable&, SoundVoice& v) override {
    ++Fake(v).pushes;
    Fake(v).pushedPosition = v.spatial.position;
  }
  void Commit3D() override { ++commits; }

  int CreateSample(SoundSample& sample, std::vector<std::int16_t>&&, int) override {
    sample.device = std::make_unique<SoundDeviceData>();
    ++liveSamples;
    return BASS_OK;
  }
  void DestroySample(SoundSample& sample) override {
    sample.device.reset();
    --liveSamples;
  }
  int CreateChannel(const SoundTable&, const SoundSample&, SoundChannel& ch) override {
    return NewVoice(ch.voice);
  }
  int CreateStream(const SoundTable&, SoundStream& st) override { return NewVoice(st.voice); }
  void DestroyVoice(SoundVoice& v) override {
    v.device.reset();
    --liveVoices;
  }

  bool IsPlaying(const SoundVoice& v) override { return Fake(v).playing; }
  void Play(SoundVoice& v) override {
    Fake(v).playing = true;
    ++Fake(v).plays;
  }
  void Rewind(SoundVoice&) override {}
  void Pause(SoundVoice& v) override { Fake(v).playing = false; }
  void Halt(SoundVoice& v) override { Fake(v).playing = false; }
  void LoopChanged(SoundVoice&) override {}

  void RestartStream(SoundStream&) override {}
  void ResumeStream(SoundTable&, SoundStream& st) override { Play(st.voice); }
  void RefillStream(SoundTable&, SoundStream&) override {}
  std::chrono::milliseconds RefillPeriod() const override { return std::chrono::milliseconds(5); }

 private:
  int NewVoice(SoundVoice& v) {
    v.device = std::make_unique<FakeVoice>();
    ++liveVoices;
    return BASS_OK;
  }
};

class SoundTableTest : public ::testing::Test {
 protected:
  void SetUp() override { table_.Attach(&device_); }
  void TearDown() override {
    if (table_.open) table_.Free();
  }
  void Open() { ASSERT_TRUE(table_.Init(1, 44100, BASS_DEVICE_3D, HWND{}, nullptr)); }
  HSAMPLE Sample(DWORD max, DWORD flags) {
    return table_.SampleLoad(TRUE, wav_.data(), 0, static_cast<DWORD>(wav_.size()), max, flags);
  }
  HSTREAM Stream(DWORD flags = 0) {
    return table_.StreamCreateFile(TRUE, wav_.data(), 0, static_cast<DWORD>(wav_.size()), flags);
  }

  std::vector<std::uint8_t> wav_ = MakeWav(Tone(1, 8000, 500, 0.5, 800), 1, 8000);
  FakeDevice device_;
  SoundTable table_;
};

}  // namespace

TEST_F(SoundTableTest, calls_before_init_or_with_dead_or_foreign_handles_fail_with_their_code) {
  EXPECT_FALSE(table_.Start());
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_INIT);
  EXPECT_EQ(table_.GetVolume(), -1);
  EXPECT_EQ(Sample(1, 0), 0u);
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_INIT);

  device_.openError = BASS_ERROR_DEVICE;
  EXPECT_FALSE(table_.Init(1, 44100, 0, HWND{}, nullptr));
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_DEVICE);
  device_.openError = BASS_OK;
  Open();
  EXPECT_FALSE(table_.Init(1, 44100, 0, HWND{}, nullptr));
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_ALREADY);

  const HSAMPLE sample = Sample(1, 0);
  const HSTREAM stream = Stream();
  const HCHANNEL channel = table_.SampleGetChannel(sample, FALSE);
  ASSERT_NE(sample, 0u);
  ASSERT_NE(stream, 0u);
  ASSERT_NE(channel, 0u);
  EXPECT_NE(sample, channel);
  EXPECT_NE(channel, stream);
  table_.StreamFree(stream);
  EXPECT_EQ(SoundErrorCode(), BASS_OK);

  // A sample is not a channel, a channel not a sample, and a freed stream is nothing.
  for (DWORD bad : {DWORD{0}, sample, stream, DWORD{0x12345678}}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(table_.ChannelPlay(bad, TRUE));
    EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
    EXPECT_EQ(table_.ChannelIsActive(bad), BASS_ACTIVE_STOPPED);
    EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(table_.ChannelSetFlags(bad, 0));
    EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(table_.ChannelSet3DPosition(bad, nullptr, nullptr, nullptr));
    EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
    table_.StreamFree(bad);
    EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
  }
  for (DWORD bad : {DWORD{0}, channel, stream}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(table_.SampleGetChannel(bad, FALSE), 0u);
    EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
    EXPECT_FALSE(table_.SampleStop(bad));
    EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
    table_.SampleFree(bad);
    EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
  }
  table_.SampleFree(sample);
  EXPECT_EQ(SoundErrorCode(), BASS_OK);
  EXPECT_FALSE(table_.ChannelPlay(channel, TRUE));  // the sample's channels went with it
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
  EXPECT_EQ(device_.liveVoices, 0);
  EXPECT_EQ(device_.liveSamples, 0);
}

TEST_F(SoundTableTest, a_sample_reuses_an_idle_channel_then_makes_new_ones_then_applies_its_rule) {
  Open();
  const HSAMPLE none = Sample(2, 0);
  const HCHANNEL a = table_.SampleGetChannel(none, FALSE);
  EXPECT_EQ(table_.SampleGetChannel(none, FALSE), a);  // idle: the same one again
  ASSERT_TRUE(table_.ChannelPlay(a, TRUE));
  const HCHANNEL b = table_.SampleGetChannel(none, FALSE);
  EXPECT_NE(b, a);
  ASSERT_TRUE(table_.ChannelPlay(b, TRUE));
  EXPECT_EQ(table_.SampleGetChannel(none, FALSE), 0u);  // both busy, no rule
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_NOCHAN);

  // The longest playing gives way, stopped, and starts afresh when played.
  const HSAMPLE byAge = Sample(2, BASS_SAMPLE_OVER_POS);
  const HCHANNEL older = table_.SampleGetChannel(byAge, FALSE);
  ASSERT_TRUE(table_.ChannelPlay(older, TRUE));
  const HCHANNEL newer = table_.SampleGetChannel(byAge, FALSE);
  ASSERT_TRUE(table_.ChannelPlay(newer, TRUE));
  EXPECT_EQ(table_.SampleGetChannel(byAge, FALSE), older);
  EXPECT_EQ(table_.ChannelIsActive(older), BASS_ACTIVE_STOPPED);
  EXPECT_EQ(table_.ChannelIsActive(newer), BASS_ACTIVE_PLAYING);

  // The furthest from the listener gives way.
  const HSAMPLE byDistance = Sample(2, BASS_SAMPLE_OVER_DIST | BASS_SAMPLE_3D);
  const HCHANNEL near = table_.SampleGetChannel(byDistance, FALSE);
  const HCHANNEL far = table_.SampleGetChannel(byDistance, TRUE);
  const AudioVector nearAt{1, 0, 0}, farAt{0, 0, 9};
  ASSERT_TRUE(table_.ChannelSet3DPosition(near, &nearAt, nullptr, nullptr));
  ASSERT_TRUE(table_.ChannelSet3DPosition(far, &farAt, nullptr, nullptr));
  ASSERT_TRUE(table_.ChannelPlay(far, TRUE));
  ASSERT_TRUE(table_.ChannelPlay(near, TRUE));
  EXPECT_EQ(table_.SampleGetChannel(byDistance, FALSE), far);
  device_.listener = AudioVector{0, 0, 10};
  ASSERT_TRUE(table_.ChannelPlay(far, TRUE));
  EXPECT_EQ(table_.SampleGetChannel(byDistance, FALSE), near);
}

TEST_F(SoundTableTest, stop_pauses_what_plays_and_what_is_played_meanwhile_waits_for_start) {
  Open();
  const HSAMPLE sample = Sample(3, 0);
  const HCHANNEL playing = table_.SampleGetChannel(sample, TRUE);
  const HCHANNEL idle = table_.SampleGetChannel(sample, TRUE);
  const HCHANNEL later = table_.SampleGetChannel(sample, TRUE);
  const HSTREAM stream = Stream();
  ASSERT_TRUE(table_.ChannelPlay(playing, TRUE));
  ASSERT_TRUE(table_.ChannelPlay(stream, TRUE));
  EXPECT_EQ(table_.ChannelIsActive(stream), BASS_ACTIVE_PLAYING);

  ASSERT_TRUE(table_.Stop());
  EXPECT_EQ(table_.ChannelIsActive(playing), BASS_ACTIVE_PAUSED);
  EXPECT_EQ(table_.ChannelIsActive(stream), BASS_ACTIVE_PAUSED);
  EXPECT_EQ(table_.ChannelIsActive(idle), BASS_ACTIVE_STOPPED);
  ASSERT_TRUE(table_.ChannelPlay(later, TRUE));
  EXPECT_EQ(table_.ChannelIsActive(later), BASS_ACTIVE_PAUSED);
  EXPECT_NE(table_.SampleGetChannel(sample, FALSE), playing);  // paused is not idle

  ASSERT_TRUE(table_.Start());
  EXPECT_EQ(table_.ChannelIsActive(playing), BASS_ACTIVE_PLAYING);
  EXPECT_EQ(table_.ChannelIsActive(later), BASS_ACTIVE_PLAYING);
  EXPECT_EQ(table_.ChannelIsActive(stream), BASS_ACTIVE_PLAYING);
  EXPECT_EQ(table_.ChannelIsActive(idle), BASS_ACTIVE_STOPPED);
}

TEST_F(SoundTableTest, three_d_settings_are_checked_kept_and_reach_the_device_at_apply) {
  Open();
  const HSAMPLE flat = Sample(1, 0);
  const HCHANNEL plain = table_.SampleGetChannel(flat, FALSE);
  const HSAMPLE positioned = Sample(2, BASS_SAMPLE_3D);
  const HCHANNEL a = table_.SampleGetChannel(positioned, TRUE);
  const HCHANNEL b = table_.SampleGetChannel(positioned, TRUE);
  const AudioVector at{3, 4, 5};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const AudioVector bad{nan, 0, 0};

  EXPECT_FALSE(table_.ChannelSet3DPosition(plain, &at, nullptr, nullptr));
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_NO3D);
  EXPECT_FALSE(table_.ChannelSet3DAttributes(a, BASS_3DMODE_OFF + 1, 1, 2, -1, -1, -1));
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_ILLPARAM);
  EXPECT_FALSE(table_.ChannelSet3DAttributes(a, -1, nan, 2, -1, -1, -1));
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_ILLPARAM);
  EXPECT_FALSE(table_.ChannelSet3DPosition(a, &bad, nullptr, nullptr));
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_ILLPARAM);
  EXPECT_FALSE(table_.Set3DFactors(0.0f, -1, -1));
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_ILLPARAM);

  const SoundChannel& ca = table_.channels.at(a);
  const int pushedAtCreation = Fake(ca.voice).pushes;
  ASSERT_TRUE(table_.ChannelSet3DPosition(a, &at, nullptr, nullptr));
  ASSERT_TRUE(table_.ChannelSet3DAttributes(a, -1, 2.0f, 50.0f, -1, -1, -1));
  EXPECT_EQ(Fake(ca.voice).pushes, pushedAtCreation);  // nothing before the apply
  EXPECT_EQ(ca.voice.spatial.minDistance, 2.0f);
  EXPECT_EQ(ca.voice.spatial.maxDistance, 50.0f);
  EXPECT_EQ(ca.voice.spatial.insideAngle, 360);  // -1 kept it

  table_.Apply3D();
  EXPECT_EQ(Fake(ca.voice).pushes, pushedAtCreation + 1);
  EXPECT_EQ(Fake(ca.voice).pushedPosition.z, 5.0f);
  const int bPushes = Fake(table_.channels.at(b).voice).pushes;
  EXPECT_EQ(device_.factorPushes, 0);
  EXPECT_EQ(device_.commits, 1);

  // New factors reach every voice.
  ASSERT_TRUE(table_.Set3DFactors(-1.0f, 2.0f, -1.0f));
  EXPECT_EQ(table_.rolloff, 2.0f);
  EXPECT_EQ(table_.distanceFactor, 1.0f);
  table_.Apply3D();
  EXPECT_EQ(device_.factorPushes, 1);
  EXPECT_EQ(Fake(table_.channels.at(b).voice).pushes, bPushes + 1);

  device_.with3D = false;
  EXPECT_FALSE(table_.Set3DFactors(-1.0f, 1.0f, -1.0f));
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_NO3D);
}

TEST_F(SoundTableTest, free_gives_every_voice_and_sample_back_and_closes) {
  Open();
  const HSAMPLE sample = Sample(4, 0);
  for (int i = 0; i < 3; ++i) table_.SampleGetChannel(sample, TRUE);
  Stream();
  Stream(BASS_SAMPLE_LOOP);
  EXPECT_EQ(device_.liveVoices, 5);
  ASSERT_TRUE(table_.Free());
  EXPECT_EQ(device_.liveVoices, 0);
  EXPECT_EQ(device_.liveSamples, 0);
  EXPECT_FALSE(table_.Free());
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_INIT);
  EXPECT_EQ(table_.SampleGetChannel(sample, FALSE), 0u);
  EXPECT_EQ(SoundErrorCode(), BASS_ERROR_HANDLE);
}

TEST(SoundTableDecode, a_looping_stream_goes_on_from_its_first_frame_and_one_that_does_not_ends) {
  // 1000 frames counting up, so every decoded value tells where it came from.
  std::vector<float> ramp(1000);
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 32768.0f;
  const std::vector<std::uint8_t> wav = MakeWav(ramp, 1, 8000);
  std::string why;
  SoundStream st;
  st.pcm = OpenPcmSource(wav.data(), wav.size(), &why);
  ASSERT_TRUE(st.pcm) << why;
  st.scratch.resize(kStreamBufferFrames);

  st.voice.loop = true;
  ASSERT_EQ(DecodeStreamLocked(st, 1500), 1500u);
  EXPECT_FALSE(st.exhausted);
  EXPECT_EQ(st.scratch[999], 999);
  EXPECT_EQ(st.scratch[1000], 0);  // no gap at the loop point
  EXPECT_EQ(st.scratch[1499], 499);

  st.voice.loop = false;
  EXPECT_EQ(DecodeStreamLocked(st, 1500), 500u);
  EXPECT_TRUE(st.exhausted);
  EXPECT_EQ(st.scratch[0], 500);
  EXPECT_EQ(DecodeStreamLocked(st, 100), 0u);
}
