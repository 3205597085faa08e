// Samples of the OpenAL back end: a file image decoded once into one OpenAL buffer, played on
// up to `max` channels (one OpenAL source each).
#include <cmath>
#include <vector>

#include "platform/audio/openal_backend_state.h"

namespace openal_backend {

namespace {

// A decoded sample larger than this (about 6 minutes of 44.1 kHz stereo) is refused rather
// than allowed to exhaust memory.
constexpr std::size_t kMaxSampleValues = std::size_t{32} << 20;

bool IsBusy(const State& s, const Channel& ch) {
  ALint state = 0;
  s.al.alGetSourcei(ch.source, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

float DistanceToListener(const State& s, const Channel& ch) {
  const Spatial& sp = ch.spatial;
  if (!ch.is3D || sp.mode == BASS_3DMODE_OFF) return 0.0f;
  float lx = 0, ly = 0, lz = 0;
  if (sp.mode == BASS_3DMODE_NORMAL) s.al.alGetListener3f(AL_POSITION, &lx, &ly, &lz);
  const float dx = sp.position.x - lx, dy = sp.position.y - ly, dz = sp.position.z - lz;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// The channel the sample's override rule gives up, or 0 when it has none.
HCHANNEL PickVictimLocked(const State& s, const Sample& sample) {
  const DWORD rule = sample.flags & BASS_SAMPLE_OVER_MASK;
  if (rule == 0) return 0;
  HCHANNEL best = 0;
  float bestScore = 0;
  for (HCHANNEL h : sample.channelHandles) {
    const Channel& ch = s.channels.at(h);
    float score = 0;
    switch (rule) {
      case BASS_SAMPLE_OVER_DIST: score = DistanceToListener(s, ch); break;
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

}  // namespace

void DestroySampleLocked(State& s, HSAMPLE handle) {
  auto it = s.samples.find(handle);
  if (it == s.samples.end()) return;
  for (HCHANNEL h : it->second.channelHandles) {
    auto ch = s.channels.find(h);
    if (ch == s.channels.end()) continue;
    s.al.alSourceStop(ch->second.source);
    s.al.alSourcei(ch->second.source, AL_BUFFER, 0);
    s.al.alDeleteSources(1, &ch->second.source);
    s.channels.erase(ch);
  }
  s.al.alDeleteBuffers(1, &it->second.buffer);
  s.samples.erase(it);
}

HSAMPLE SampleLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD max,
                   DWORD flags) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.context == nullptr) return Fail(BASS_ERROR_INIT);
  if (!mem) return Fail(BASS_ERROR_NOTAVAIL);
  if (file == nullptr || length == 0 || max < 1 || max > 65535) return Fail(BASS_ERROR_ILLPARAM);
  std::string why;
  std::unique_ptr<PcmSource> pcm =
      OpenPcmSource(static_cast<const unsigned char*>(file) + offset, length, &why);
  if (!pcm) return Fail(BASS_ERROR_FILEFORM);
  const bool is3D = (flags & BASS_SAMPLE_3D) != 0;
  if (is3D && pcm->channels() != 1) return Fail(BASS_ERROR_FORMAT);  // only mono is positioned

  const std::size_t channels = static_cast<std::size_t>(pcm->channels());
  std::vector<std::int16_t> values;
  std::vector<std::int16_t> block(kStreamBufferFrames * channels);
  for (;;) {
    const std::size_t n = pcm->Read(block.data(), kStreamBufferFrames);
    if (n == 0) break;
    if (values.size() + n * channels > kMaxSampleValues) return Fail(BASS_ERROR_MEM);
    values.insert(values.end(), block.begin(), block.begin() + static_cast<long>(n * channels));
  }
  if (values.empty()) return Fail(BASS_ERROR_FILEFORM);

  const OpenAlApi& al = s.al;
  al.alGetError();
  Sample sample;
  sample.channels = static_cast<int>(channels);
  sample.flags = flags;
  sample.maxChannels = max;
  al.alGenBuffers(1, &sample.buffer);
  if (al.alGetError() != AL_NO_ERROR) return Fail(BASS_ERROR_MEM);
  al.alBufferData(sample.buffer, channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
                  values.data(), static_cast<ALsizei>(values.size() * 2), pcm->sampleRate());
  if (al.alGetError() != AL_NO_ERROR) {
    al.alDeleteBuffers(1, &sample.buffer);
    return Fail(BASS_ERROR_MEM);
  }
  const HSAMPLE handle = NewHandleLocked(s, kKindSample);
  s.samples.emplace(handle, std::move(sample));
  Succeed();
  return handle;
}

HCHANNEL SampleGetChannel(HSAMPLE handle, BOOL onlyNew) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.samples.find(handle);
  if (it == s.samples.end()) return Fail(BASS_ERROR_HANDLE);
  Sample& sample = it->second;
  if (!onlyNew) {
    for (HCHANNEL h : sample.channelHandles) {
      Channel& ch = s.channels.at(h);
      if (!IsBusy(s, ch)) {
        ch.loop = (sample.flags & BASS_SAMPLE_LOOP) != 0;
        s.al.alSourcei(ch.source, AL_LOOPING, ch.loop ? AL_TRUE : AL_FALSE);
        Succeed();
        return h;
      }
    }
  }
  if (sample.channelHandles.size() < sample.maxChannels) {
    const OpenAlApi& al = s.al;
    al.alGetError();
    Channel ch;
    ch.sample = handle;
    ch.is3D = (sample.flags & BASS_SAMPLE_3D) != 0;
    ch.loop = (sample.flags & BASS_SAMPLE_LOOP) != 0;
    al.alGenSources(1, &ch.source);
    if (al.alGetError() != AL_NO_ERROR) return Fail(BASS_ERROR_MEM);
    al.alSourcei(ch.source, AL_BUFFER, static_cast<ALint>(sample.buffer));
    al.alSourcei(ch.source, AL_LOOPING, ch.loop ? AL_TRUE : AL_FALSE);
    if (sample.channels == 2) {
      // A stereo sample keeps its left and right as they are, rather than being panned.
      al.alSourcei(ch.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
      al.alGetError();
    }
    PushSpatialLocked(s, ch.source, ch.is3D, ch.spatial);
    const HCHANNEL h = NewHandleLocked(s, kKindChannel);
    s.channels.emplace(h, ch);
    sample.channelHandles.push_back(h);
    Succeed();
    return h;
  }
  // Every channel exists: the override rule may take one back.
  const HCHANNEL victim = PickVictimLocked(s, sample);
  if (victim == 0) return Fail(BASS_ERROR_NOCHAN);
  Channel& ch = s.channels.at(victim);
  s.al.alSourceStop(ch.source);
  ch.pausedByStop = false;
  Succeed();
  return victim;
}

BOOL SampleStop(HSAMPLE handle) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.samples.find(handle);
  if (it == s.samples.end()) return Fail(BASS_ERROR_HANDLE);
  for (HCHANNEL h : it->second.channelHandles) {
    Channel& ch = s.channels.at(h);
    s.al.alSourceStop(ch.source);
    ch.pausedByStop = false;
  }
  Succeed();
  return TRUE;
}

void SampleFree(HSAMPLE handle) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.samples.find(handle) == s.samples.end()) {
    Fail(BASS_ERROR_HANDLE);
    return;
  }
  DestroySampleLocked(s, handle);
  Succeed();
}

}  // namespace openal_backend
