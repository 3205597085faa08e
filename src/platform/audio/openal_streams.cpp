// Streams of the OpenAL back end: a decoder over the caller's file image feeding a small ring
// of queued buffers. A thread of ours refills the ring every few milliseconds, so whoever
// calls the table (the frame loop) never waits for decoding. Looping continues decoding from
// the first frame inside the same buffer, so the loop point has no gap.
#include <chrono>

#include "platform/audio/openal_backend_state.h"

namespace openal_backend {

namespace {

constexpr auto kRefillPeriod = std::chrono::milliseconds(10);

// Decodes up to `frames` frames into the stream's scratch buffer, wrapping at the end when
// the stream loops. Returns the frames decoded; sets `exhausted` at the end of a non-looping
// stream (or of a looping one that yields nothing after a rewind).
std::size_t DecodeLocked(Stream& st, std::size_t frames) {
  const std::size_t channels = static_cast<std::size_t>(st.pcm->channels());
  std::size_t done = 0;
  bool rewoundEmpty = false;
  while (done < frames) {
    const std::size_t n = st.pcm->Read(st.scratch.data() + done * channels, frames - done);
    if (n > 0) {
      done += n;
      rewoundEmpty = false;
      continue;
    }
    if (!st.loop || rewoundEmpty || !st.pcm->Rewind()) {
      st.exhausted = true;
      return done;
    }
    rewoundEmpty = true;  // a second empty read right after the rewind ends the stream
  }
  st.exhausted = false;
  return done;
}

void RefillLoop(State* s) {
  std::unique_lock<std::mutex> lock(s->mutex);
  while (!s->refillStop) {
    for (auto& [handle, st] : s->streams) RefillStreamLocked(*s, st);
    s->refillWake.wait_for(lock, kRefillPeriod, [s] { return s->refillStop; });
  }
}

}  // namespace

void RefillStreamLocked(State& s, Stream& st) {
  if (!st.wantPlay) return;
  const OpenAlApi& al = s.al;
  ALint processed = 0;
  al.alGetSourcei(st.source, AL_BUFFERS_PROCESSED, &processed);
  while (processed-- > 0) {
    ALuint buffer = 0;
    al.alSourceUnqueueBuffers(st.source, 1, &buffer);
    st.freeBuffers.push_back(buffer);
  }
  const int channels = st.pcm->channels();
  while (!st.freeBuffers.empty()) {
    const std::size_t frames = DecodeLocked(st, kStreamBufferFrames);
    if (frames == 0) break;
    const ALuint buffer = st.freeBuffers.back();
    st.freeBuffers.pop_back();
    al.alBufferData(buffer, st.format, st.scratch.data(),
                    static_cast<ALsizei>(frames * static_cast<std::size_t>(channels) * 2),
                    st.pcm->sampleRate());
    al.alSourceQueueBuffers(st.source, 1, &buffer);
  }
  if (st.pausedByStop || s.outputStopped) return;
  ALint state = 0;
  ALint queued = 0;
  al.alGetSourcei(st.source, AL_SOURCE_STATE, &state);
  al.alGetSourcei(st.source, AL_BUFFERS_QUEUED, &queued);
  if (state == AL_PLAYING) return;
  if (queued > 0) {
    al.alSourcePlay(st.source);  // first start, or back from an underrun
  } else if (st.exhausted) {
    st.wantPlay = false;  // played to the end
  }
}

void DestroyStreamLocked(State& s, Stream& st) {
  const OpenAlApi& al = s.al;
  al.alSourceStop(st.source);
  al.alSourcei(st.source, AL_BUFFER, 0);  // detaches every queued buffer
  al.alDeleteSources(1, &st.source);
  al.alDeleteBuffers(static_cast<ALsizei>(st.buffers.size()), st.buffers.data());
  st.pcm.reset();
  st.wantPlay = false;
}

void StartRefillThread(State& s) { s.refillThread = std::thread(RefillLoop, &s); }

void StopRefillThread(State& s) {
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.refillStop = true;
  }
  s.refillWake.notify_all();
  if (s.refillThread.joinable()) s.refillThread.join();
}

HSTREAM StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.context == nullptr) return Fail(BASS_ERROR_INIT);
  if (!mem) return Fail(BASS_ERROR_NOTAVAIL);
  if (file == nullptr || length == 0) return Fail(BASS_ERROR_ILLPARAM);
  const auto* bytes = static_cast<const unsigned char*>(file) + offset;
  std::string why;
  std::unique_ptr<PcmSource> pcm = OpenPcmSource(bytes, length, &why);
  if (!pcm) return Fail(BASS_ERROR_FILEFORM);
  const bool is3D = (flags & BASS_SAMPLE_3D) != 0;
  if (is3D && pcm->channels() != 1) return Fail(BASS_ERROR_FORMAT);  // only mono is positioned

  const OpenAlApi& al = s.al;
  al.alGetError();
  Stream st;
  st.pcm = std::move(pcm);
  st.format = st.pcm->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  st.is3D = is3D;
  st.loop = (flags & BASS_SAMPLE_LOOP) != 0;
  st.scratch.resize(kStreamBufferFrames * static_cast<std::size_t>(st.pcm->channels()));
  st.buffers.resize(kStreamBufferCount);
  al.alGenSources(1, &st.source);
  if (al.alGetError() != AL_NO_ERROR) return Fail(BASS_ERROR_MEM);
  al.alGenBuffers(static_cast<ALsizei>(kStreamBufferCount), st.buffers.data());
  if (al.alGetError() != AL_NO_ERROR) {
    al.alDeleteSources(1, &st.source);
    return Fail(BASS_ERROR_MEM);
  }
  st.freeBuffers = st.buffers;
  if (st.pcm->channels() == 2) {
    // A stereo piece keeps its left and right as they are, rather than being panned.
    al.alSourcei(st.source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
    al.alGetError();  // a library without the extension plays it panned
  }
  PushSpatialLocked(s, st.source, st.is3D, st.spatial);
  const HSTREAM handle = NewHandleLocked(s, kKindStream);
  s.streams.emplace(handle, std::move(st));
  Succeed();
  return handle;
}

void StreamFree(HSTREAM stream) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.streams.find(stream);
  if (it == s.streams.end()) {
    Fail(BASS_ERROR_HANDLE);
    return;
  }
  DestroyStreamLocked(s, it->second);
  s.streams.erase(it);
  Succeed();
}

}  // namespace openal_backend
