// What the sound costs, against the time it lasts. The music is decoded on the back end's own
// thread one stream buffer (4096 frames, 92.9 ms at 44.1 kHz) at a time; the frame loop only
// ever makes short table calls. Each benchmark reports "realtime_share": the CPU time of the
// work divided by the duration of the audio it produces (lower is better; 1 would be the
// limit).
#include <benchmark/benchmark.h>

#include <atomic>
#include <string>
#include <thread>

#include "audio/audio_library.h"
#include "audio/audio_system.h"
#include "platform/audio/audio_backend.h"
#include "platform/audio/pcm_source.h"
#include "sound_fixture_writer.h"

namespace {

constexpr int kRate = 44100;
constexpr double kBufferSeconds = static_cast<double>(kStreamBufferFrames) / kRate;

const std::vector<std::uint8_t>& Music() {
  static const std::vector<std::uint8_t> ogg = MakeOgg(Tone(2, kRate, 440, 0.5, 10 * kRate), 2, kRate);
  return ogg;
}
const std::vector<std::uint8_t>& Effect() {
  static const std::vector<std::uint8_t> wav = MakeWav(Tone(1, 16000, 1000, 0.5, 11 * 16000), 1, 16000);
  return wav;
}

// One stream buffer of the Ogg Vorbis music decoded, as the refill thread does it.
void BM_OggDecodeStreamBuffer(benchmark::State& state) {
  std::string why;
  auto source = OpenPcmSource(Music().data(), Music().size(), &why);
  std::vector<std::int16_t> pcm(kStreamBufferFrames * 2);
  for (auto _ : state) {
    if (source->Read(pcm.data(), kStreamBufferFrames) < kStreamBufferFrames) source->Rewind();
    benchmark::DoNotOptimize(pcm.data());
  }
  state.counters["realtime_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBufferSeconds,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OggDecodeStreamBuffer);

// The whole sound path for one stream buffer of time: refill (decode) plus OpenAL's mix of
// the music and the 3D effect, on a loopback device.
void BM_MixMusicAndEffect(benchmark::State& state) {
  SetAudioBackendOptions({.loopback = true});
  AudioSystem audio;
  audio.Init(0);
  const int music = audio.CreateStreamFromMemory(Music().data(), static_cast<DWORD>(Music().size()), 0);
  audio.PlayStream(music, true);
  const int fx = audio.LoadSampleFromMemory(Effect().data(), static_cast<DWORD>(Effect().size()),
                                            BASS_SAMPLE_3D | BASS_SAMPLE_OVER_DIST);
  audio.PlaySample(fx, true);
  audio.SetSample3DAttributes(fx, 10.0f, 0.0f, 360, 360, 0);
  std::vector<float> out(kStreamBufferFrames * 2);
  for (auto _ : state) {
    RenderAudioLoopback(out.data(), kStreamBufferFrames);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["realtime_share"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBufferSeconds,
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  audio.Close();
  SetAudioBackendOptions({});
}
BENCHMARK(BM_MixMusicAndEffect);

// A call the frame loop could make (moving the effect) while the refill thread runs: it must
// stay a matter of microseconds, never a wait for decoding.
void BM_FrameLoopCallWhileStreaming(benchmark::State& state) {
  SetAudioBackendOptions({.loopback = true});
  AudioSystem audio;
  audio.Init(0);
  const int music = audio.CreateStreamFromMemory(Music().data(), static_cast<DWORD>(Music().size()), 0);
  audio.PlayStream(music, true);
  const int fx = audio.LoadSampleFromMemory(Effect().data(), static_cast<DWORD>(Effect().size()),
                                            BASS_SAMPLE_3D);
  audio.PlaySample(fx, true);
  // Stand-in for the device's mixer: keeps consuming buffers, so the refill thread decodes.
  std::atomic<bool> stop{false};
  std::thread mixer([&stop] {
    std::vector<float> out(1024 * 2);
    while (!stop.load()) RenderAudioLoopback(out.data(), 1024);
  });
  float x = 0;
  for (auto _ : state) {
    audio.SetSamplePosition(fx, {x, 0, -20}, {});
    x += 0.01f;
  }
  stop = true;
  mixer.join();
  audio.Close();
  SetAudioBackendOptions({});
}
BENCHMARK(BM_FrameLoopCallWhileStreaming);

}  // namespace

BENCHMARK_MAIN();
