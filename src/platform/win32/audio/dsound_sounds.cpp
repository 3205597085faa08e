// What plays on the DirectSound device: samples (decoded once, copied into each of up to
// `max` channel buffers), streams (a ring buffer refilled from the decoder by a thread of the
// back end's own) and the channel calls that apply to both.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "platform/win32/audio/dsound_state.h"

namespace dsound_backend {
namespace {
// A decoded sample larger than this (about 6 minutes of 44.1 kHz stereo) is refused rather
// than allowed to exhaust memory.
constexpr std::size_t kMaxSampleValues = std::size_t{32} << 20;

bool IsPlaying(const Voice& v) {
  DWORD status = 0;
  return v.buffer != nullptr && SUCCEEDED(v.buffer->GetStatus(&status)) &&
         (status & DSBSTATUS_PLAYING) != 0;
}

bool Fill(IDirectSoundBuffer* buffer, DWORD at, const void* bytes, DWORD size) {
  void* first = nullptr;
  void* second = nullptr;
  DWORD firstSize = 0, secondSize = 0;
  HRESULT hr = buffer->Lock(at, size, &first, &firstSize, &second, &secondSize, 0);
  if (hr == DSERR_BUFFERLOST) {
    buffer->Restore();
    hr = buffer->Lock(at, size, &first, &firstSize, &second, &secondSize, 0);
  }
  if (FAILED(hr)) return false;
  const auto* from = static_cast<const unsigned char*>(bytes);
  if (bytes != nullptr) {
    std::memcpy(first, from, firstSize);
    if (second != nullptr) std::memcpy(second, from + firstSize, secondSize);
  } else {
    std::memset(first, 0, firstSize);
    if (second != nullptr) std::memset(second, 0, secondSize);
  }
  buffer->Unlock(first, firstSize, second, secondSize);
  return true;
}

float DistanceToListener(const State& s, const Channel& ch) {
  if (ch.voice.buffer3D == nullptr || ch.voice.spatial.mode == BASS_3DMODE_OFF) return 0.0f;
  D3DVECTOR at{}, ear{};
  ch.voice.buffer3D->GetPosition(&at);
  if (ch.voice.spatial.mode == BASS_3DMODE_NORMAL && s.listener != nullptr) {
    s.listener->GetPosition(&ear);
  }
  const float dx = at.x - ear.x, dy = at.y - ear.y, dz = at.z - ear.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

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

// Fills the ring from writeAt up to the play cursor; after the end, silence, and once a
// whole ring of silence is queued the stream has played out.
void RefillLocked(Stream& st, bool whole) {
  IDirectSoundBuffer* buffer = st.voice.buffer;
  DWORD play = 0, write = 0;
  if (!whole && FAILED(buffer->GetCurrentPosition(&play, &write))) return;
  DWORD room = whole ? st.ringBytes : (play + st.ringBytes - st.writeAt) % st.ringBytes;
  const int channels = st.pcm->channels();
  const DWORD frameBytes = static_cast<DWORD>(channels) * 2;
  room -= room % frameBytes;
  while (room > 0) {
    const DWORD frames = std::min<DWORD>(room / frameBytes, kStreamBufferFrames);
    DWORD got = 0;
    if (!st.exhausted) {
      st.scratch.resize(std::size_t{frames} * static_cast<std::size_t>(channels));
      got = static_cast<DWORD>(st.pcm->Read(st.scratch.data(), frames));
      if (got == 0) {
        if (st.voice.loop && st.pcm->Rewind()) continue;
        st.exhausted = true;
      }
    }
    const DWORD bytes = (got > 0 ? got : frames) * frameBytes;
    if (!Fill(buffer, st.writeAt, got > 0 ? st.scratch.data() : nullptr, bytes)) return;
    if (got == 0) st.silenceWritten += bytes;
    st.writeAt = (st.writeAt + bytes) % st.ringBytes;
    room -= bytes;
  }
  if (st.exhausted && st.silenceWritten >= st.ringBytes) {
    buffer->Stop();
    st.wantPlay = false;
  }
}

void RestartStreamLocked(Stream& st) {
  st.voice.buffer->Stop();
  st.pcm->Rewind();
  st.exhausted = false;
  st.silenceWritten = 0;
  st.writeAt = 0;
  st.voice.buffer->SetCurrentPosition(0);
  RefillLocked(st, true);
}
}  // namespace

void DestroySampleLocked(State& s, HSAMPLE handle) {
  auto it = s.samples.find(handle);
  if (it == s.samples.end()) return;
  for (HCHANNEL h : it->second.channelHandles) {
    auto ch = s.channels.find(h);
    if (ch == s.channels.end()) continue;
    ReleaseVoice(ch->second.voice);
    s.channels.erase(ch);
  }
  s.samples.erase(it);
}

void StartRefillThread(State& s) {
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.refillThread.joinable()) return;
  s.refillStop = false;
  s.refillThread = std::thread([&s] {
    std::unique_lock<std::mutex> pass(s.mutex);
    while (!s.refillStop) {
      if (!s.outputStopped) {
        for (auto& [handle, st] : s.streams) {
          if (st.wantPlay && st.voice.buffer != nullptr) RefillLocked(st, false);
        }
      }
      // A ring holds kStreamBufferCount blocks; a pass every 20 ms keeps it well ahead.
      s.refillWake.wait_for(pass, std::chrono::milliseconds(20));
    }
  });
}

void StopRefillThread(State& s) {
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.refillStop = true;
  }
  s.refillWake.notify_all();
  if (s.refillThread.joinable()) s.refillThread.join();
}

HSAMPLE SampleLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD max,
                   DWORD flags) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.device == nullptr) return Fail(BASS_ERROR_INIT);
  if (!mem) return Fail(BASS_ERROR_NOTAVAIL);
  if (file == nullptr || length == 0 || max < 1 || max > 65535) return Fail(BASS_ERROR_ILLPARAM);
  std::string why;
  std::unique_ptr<PcmSource> pcm =
      OpenPcmSource(static_cast<const unsigned char*>(file) + offset, length, &why);
  if (!pcm) return Fail(BASS_ERROR_FILEFORM);
  if ((flags & BASS_SAMPLE_3D) != 0 && pcm->channels() != 1) return Fail(BASS_ERROR_FORMAT);
  Sample sample;
  sample.channels = pcm->channels();
  sample.rate = pcm->sampleRate();
  sample.flags = flags;
  sample.maxChannels = max;
  std::int16_t block[4096 * 2];
  for (;;) {
    const std::size_t got = pcm->Read(block, 4096);
    if (got == 0) break;
    sample.pcm.insert(sample.pcm.end(), block, block + got * static_cast<std::size_t>(sample.channels));
    if (sample.pcm.size() > kMaxSampleValues) return Fail(BASS_ERROR_MEM);
  }
  if (sample.pcm.empty()) return Fail(BASS_ERROR_FILEFORM);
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
      if (!IsPlaying(ch.voice) && !ch.voice.pausedByStop) {
        Succeed();
        return h;
      }
    }
  }
  if (sample.channelHandles.size() < sample.maxChannels) {
    Channel ch;
    ch.sample = handle;
    const DWORD bytes = static_cast<DWORD>(sample.pcm.size() * sizeof(std::int16_t));
    if (!CreateVoiceLocked(s, sample.channels, sample.rate, bytes,
                           (sample.flags & BASS_SAMPLE_3D) != 0, ch.voice)) {
      return 0;
    }
    if (!Fill(ch.voice.buffer, 0, sample.pcm.data(), bytes)) {
      ReleaseVoice(ch.voice);
      return Fail(BASS_ERROR_MEM);
    }
    ch.voice.loop = (sample.flags & BASS_SAMPLE_LOOP) != 0;
    const HCHANNEL channel = NewHandleLocked(s, kKindChannel);
    s.channels.emplace(channel, std::move(ch));
    sample.channelHandles.push_back(channel);
    Succeed();
    return channel;
  }
  const HCHANNEL victim = PickVictimLocked(s, sample);
  if (victim == 0) return Fail(BASS_ERROR_NOCHAN);
  Channel& ch = s.channels.at(victim);
  ch.voice.buffer->Stop();
  ch.voice.buffer->SetCurrentPosition(0);
  ch.voice.pausedByStop = false;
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
    ch.voice.buffer->Stop();
    ch.voice.buffer->SetCurrentPosition(0);
    ch.voice.pausedByStop = false;
  }
  Succeed();
  return TRUE;
}

void SampleFree(HSAMPLE handle) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  DestroySampleLocked(s, handle);
}

HSTREAM StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.device == nullptr) return Fail(BASS_ERROR_INIT);
  if (!mem) return Fail(BASS_ERROR_NOTAVAIL);
  if (file == nullptr || length == 0) return Fail(BASS_ERROR_ILLPARAM);
  std::string why;
  Stream st;
  st.pcm = OpenPcmSource(static_cast<const unsigned char*>(file) + offset, length, &why);
  if (!st.pcm) return Fail(BASS_ERROR_FILEFORM);
  const bool is3D = (flags & BASS_SAMPLE_3D) != 0;
  if (is3D && st.pcm->channels() != 1) return Fail(BASS_ERROR_FORMAT);
  st.ringBytes = static_cast<DWORD>(kStreamBufferFrames * kStreamBufferCount) *
                 static_cast<DWORD>(st.pcm->channels()) * 2;
  if (!CreateVoiceLocked(s, st.pcm->channels(), st.pcm->sampleRate(), st.ringBytes, is3D,
                         st.voice)) {
    return 0;
  }
  st.voice.loop = (flags & BASS_SAMPLE_LOOP) != 0;
  RestartStreamLocked(st);
  const HSTREAM handle = NewHandleLocked(s, kKindStream);
  s.streams.emplace(handle, std::move(st));
  Succeed();
  return handle;
}

void StreamFree(HSTREAM handle) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.streams.find(handle);
  if (it == s.streams.end()) return;
  ReleaseVoice(it->second.voice);
  s.streams.erase(it);
}

DWORD ChannelIsActive(DWORD handle) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  Voice* v = FindVoiceLocked(s, handle);
  if (v == nullptr) {
    Fail(BASS_ERROR_HANDLE);
    return BASS_ACTIVE_STOPPED;
  }
  Succeed();
  if (v->pausedByStop) return BASS_ACTIVE_PAUSED;
  if ((handle & kKindMask) == kKindStream) {
    return s.streams.at(handle).wantPlay ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
  }
  return IsPlaying(*v) ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
}

BOOL ChannelPlay(DWORD handle, BOOL restart) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  Voice* v = FindVoiceLocked(s, handle);
  if (v == nullptr) return Fail(BASS_ERROR_HANDLE);
  if ((handle & kKindMask) == kKindStream) {
    Stream& st = s.streams.at(handle);
    if (restart || !st.wantPlay) RestartStreamLocked(st);
    st.wantPlay = true;
    v->pausedByStop = s.outputStopped;
    if (!s.outputStopped) v->buffer->Play(0, 0, DSBPLAY_LOOPING);  // the ring always loops
  } else {
    Channel& ch = s.channels.at(handle);
    if (restart) v->buffer->SetCurrentPosition(0);
    ch.startedAt = ++s.playSerial;
    v->pausedByStop = s.outputStopped;
    if (!s.outputStopped) v->buffer->Play(0, 0, v->loop ? DSBPLAY_LOOPING : 0);
  }
  Succeed();
  return TRUE;
}

BOOL ChannelSetFlags(DWORD handle, DWORD flags) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  Voice* v = FindVoiceLocked(s, handle);
  if (v == nullptr) return Fail(BASS_ERROR_HANDLE);
  v->loop = (flags & BASS_SAMPLE_LOOP) != 0;
  // Playing again with the new flag changes a playing channel's looping in place.
  if ((handle & kKindMask) == kKindChannel && IsPlaying(*v)) {
    v->buffer->Play(0, 0, v->loop ? DSBPLAY_LOOPING : 0);
  }
  Succeed();
  return TRUE;
}

BOOL ChannelSet3DAttributes(DWORD handle, int mode, float minDistance, float maxDistance,
                            int insideAngle, int outsideAngle, int outsideVolume) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  Voice* v = FindVoiceLocked(s, handle);
  if (v == nullptr) return Fail(BASS_ERROR_HANDLE);
  if (v->buffer3D == nullptr) return Fail(BASS_ERROR_NO3D);
  if (mode < -1 || mode > BASS_3DMODE_OFF || insideAngle > 360 || outsideAngle > 360 ||
      outsideVolume > 100) {
    return Fail(BASS_ERROR_ILLPARAM);
  }
  Spatial& sp = v->spatial;
  if (mode >= 0) sp.mode = mode;
  if (minDistance > 0) sp.minDistance = minDistance;
  if (maxDistance >= 0) sp.maxDistance = maxDistance;
  if (sp.maxDistance > 0 && sp.maxDistance < sp.minDistance) sp.maxDistance = sp.minDistance;
  if (insideAngle >= 0) sp.insideAngle = insideAngle;
  if (outsideAngle >= 0) sp.outsideAngle = outsideAngle;
  if (outsideVolume >= 0) sp.outsideVolume = outsideVolume;
  PushSpatialLocked(*v, sp);
  Succeed();
  return TRUE;
}

BOOL ChannelSet3DPosition(DWORD handle, const AudioVector* position,
                          const AudioVector* orientation, const AudioVector* velocity) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  Voice* v = FindVoiceLocked(s, handle);
  if (v == nullptr) return Fail(BASS_ERROR_HANDLE);
  if (v->buffer3D == nullptr) return Fail(BASS_ERROR_NO3D);
  if (position != nullptr) {
    v->buffer3D->SetPosition(position->x, position->y, position->z, DS3D_DEFERRED);
  }
  if (velocity != nullptr) {
    v->buffer3D->SetVelocity(velocity->x, velocity->y, velocity->z, DS3D_DEFERRED);
  }
  if (orientation != nullptr) {
    v->spatial.orientation = *orientation;
    PushSpatialLocked(*v, v->spatial);
  }
  Succeed();
  return TRUE;
}
}  // namespace dsound_backend
