// Samples of the sound table: a file image decoded once, played on up to `max` channels of
// its own, with the override rule choosing which busy channel a new play takes.
#include <cmath>

#include "platform/audio/sound_table.h"

namespace {
// A decoded sample larger than this (about 6 minutes of 44.1 kHz stereo) is refused rather
// than allowed to exhaust memory.
constexpr std::size_t kMaxSampleValues = std::size_t{32} << 20;
}  // namespace

float SoundTable::DistanceToListenerLocked(const SoundChannel& ch) {
  const SoundSpatial& sp = ch.voice.spatial;
  if (!ch.voice.is3D || sp.mode == BASS_3DMODE_OFF) return 0.0f;
  AudioVector ear;
  if (sp.mode == BASS_3DMODE_NORMAL) ear = device_->ListenerPosition();
  const float dx = sp.position.x - ear.x, dy = sp.position.y - ear.y, dz = sp.position.z - ear.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The channel the sample's override rule gives up, or 0 when it has none.
HCHANNEL SoundTable::PickVictimLocked(const SoundSample& sample) {
  const DWORD rule = sample.flags & BASS_SAMPLE_OVER_MASK;
  if (rule == 0) return 0;
  HCHANNEL best = 0;
  float bestScore = 0;
  for (HCHANNEL h : sample.channelHandles) {
    const SoundChannel& ch = channels.at(h);
    float score = 0;
    switch (rule) {
      case BASS_SAMPLE_OVER_DIST: score = DistanceToListenerLocked(ch); break;
      case BASS_SAMPLE_OVER_POS: score = -static_cast<float>(ch.startedAt); break;
      default: score = 0; break;  // every channel plays at the same volume: the oldest goes
    }
    if (best == 0 || score > bestScore) {
      best = h;
      bestScore = score;
    }
  }
  return best;
}

// Stopped, and back at the start for the next play; no longer paused by BASS_Stop.
void SoundTable::HaltLocked(SoundVoice& v) {
  device_->Halt(v);
  v.pausedByStop = false;
}

void SoundTable::DestroySampleLocked(HSAMPLE handle) {
  auto it = samples.find(handle);
  if (it == samples.end()) return;
  for (HCHANNEL h : it->second.channelHandles) {
    auto ch = channels.find(h);
    if (ch == channels.end()) continue;
    device_->DestroyVoice(ch->second.voice);
    channels.erase(ch);
  }
  device_->DestroySample(it->second);
  samples.erase(it);
}

HSAMPLE SoundTable::SampleLoad(BOOL mem, const void* file, DWORD offset, DWORD length,
                               DWORD max, DWORD flags) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!open) return SoundFail(BASS_ERROR_INIT);
  if (!mem) return SoundFail(BASS_ERROR_NOTAVAIL);
  if (file == nullptr || length == 0 || max < 1 || max > 65535)
    return SoundFail(BASS_ERROR_ILLPARAM);
  std::string why;
  std::unique_ptr<PcmSource> pcm =
      OpenPcmSource(static_cast<const unsigned char*>(file) + offset, length, &why);
  if (!pcm) return SoundFail(BASS_ERROR_FILEFORM);
  const bool is3D = (flags & BASS_SAMPLE_3D) != 0;
  if (is3D && pcm->channels() != 1) return SoundFail(BASS_ERROR_FORMAT);  // only mono is positioned

  const std::size_t width = static_cast<std::size_t>(pcm->channels());
  std::vector<std::int16_t> values;
  std::vector<std::int16_t> block(kStreamBufferFrames * width);
  for (;;) {
    const std::size_t n = pcm->Read(block.data(), kStreamBufferFrames);
    if (n == 0) break;
    if (values.size() + n * width > kMaxSampleValues) return SoundFail(BASS_ERROR_MEM);
    values.insert(values.end(), block.begin(), block.begin() + static_cast<long>(n * width));
  }
  if (values.empty()) return SoundFail(BASS_ERROR_FILEFORM);

  SoundSample sample;
  sample.channels = pcm->channels();
  sample.flags = flags;
  sample.maxChannels = max;
  const int error = device_->CreateSample(sample, std::move(values), pcm->sampleRate());
  if (error != BASS_OK) return SoundFail(error);
  const HSAMPLE handle = NewHandleLocked(kKindSample);
  samples.emplace(handle, std::move(sample));
  SoundSucceed();
  return handle;
}

HCHANNEL SoundTable::SampleGetChannel(HSAMPLE handle, BOOL onlyNew) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = samples.find(handle);
  if (it == samples.end()) return SoundFail(BASS_ERROR_HANDLE);
  SoundSample& sample = it->second;
  const bool loop = (sample.flags & BASS_SAMPLE_LOOP) != 0;
  if (!onlyNew) {
    for (HCHANNEL h : sample.channelHandles) {
      SoundVoice& v = channels.at(h).voice;
      if (!device_->IsPlaying(v) && !v.pausedByStop) {
        v.loop = loop;  // an idle channel starts again with the sample's own flags
        device_->LoopChanged(v);
        SoundSucceed();
        return h;
      }
    }
  }
  if (sample.channelHandles.size() < sample.maxChannels) {
    SoundChannel ch;
    ch.sample = handle;
    ch.voice.is3D = (sample.flags & BASS_SAMPLE_3D) != 0;
    ch.voice.loop = loop;
    const int error = device_->CreateChannel(*this, sample, ch);
    if (error != BASS_OK) return SoundFail(error);
    device_->PushSpatial(*this, ch.voice);
    const HCHANNEL h = NewHandleLocked(kKindChannel);
    channels.emplace(h, std::move(ch));
    sample.channelHandles.push_back(h);
    SoundSucceed();
    return h;
  }
  // Every channel exists: the override rule may take one back.
  const HCHANNEL victim = PickVictimLocked(sample);
  if (victim == 0) return SoundFail(BASS_ERROR_NOCHAN);
  HaltLocked(channels.at(victim).voice);
  SoundSucceed();
  return victim;
}

BOOL SoundTable::SampleStop(HSAMPLE handle) {
  std::lock_guard<std::mutex> lock(mutex);
  auto it = samples.find(handle);
  if (it == samples.end()) return SoundFail(BASS_ERROR_HANDLE);
  for (HCHANNEL h : it->second.channelHandles) HaltLocked(channels.at(h).voice);
  SoundSucceed();
  return TRUE;
}

void SoundTable::SampleFree(HSAMPLE handle) {
  std::lock_guard<std::mutex> lock(mutex);
  if (samples.find(handle) == samples.end()) {
    SoundFail(BASS_ERROR_HANDLE);
    return;
  }
  DestroySampleLocked(handle);
  SoundSucceed();
}
