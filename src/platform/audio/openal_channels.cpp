// Channel operations of the OpenAL back end: each takes a sample channel or a stream handle.
#include <cmath>

#include "platform/audio/openal_backend_state.h"

namespace openal_backend {

namespace {

Channel* FindChannel(State& s, DWORD handle) {
  auto it = s.channels.find(handle);
  return it == s.channels.end() ? nullptr : &it->second;
}

Stream* FindStream(State& s, DWORD handle) {
  auto it = s.streams.find(handle);
  return it == s.streams.end() ? nullptr : &it->second;
}

// The 3D settings of a positioned channel or stream, or null (error set).
Spatial* FindSpatial(State& s, DWORD handle) {
  if (Channel* ch = FindChannel(s, handle)) {
    if (ch->is3D) return &ch->spatial;
    Fail(BASS_ERROR_NO3D);
    return nullptr;
  }
  if (Stream* st = FindStream(s, handle)) {
    if (st->is3D) return &st->spatial;
    Fail(BASS_ERROR_NO3D);
    return nullptr;
  }
  Fail(BASS_ERROR_HANDLE);
  return nullptr;
}

bool Finite(const AudioVector* v) {
  return v == nullptr || (std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z));
}

}  // namespace

DWORD ChannelIsActive(DWORD handle) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  ALint state = 0;
  if (Channel* ch = FindChannel(s, handle)) {
    s.al.alGetSourcei(ch->source, AL_SOURCE_STATE, &state);
    Succeed();
    if (state == AL_PLAYING) return BASS_ACTIVE_PLAYING;
    if (state == AL_PAUSED) return BASS_ACTIVE_PAUSED;
    return BASS_ACTIVE_STOPPED;
  }
  if (Stream* st = FindStream(s, handle)) {
    Succeed();
    if (!st->wantPlay) return BASS_ACTIVE_STOPPED;
    if (st->pausedByStop) return BASS_ACTIVE_PAUSED;
    s.al.alGetSourcei(st->source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STALLED;
  }
  Fail(BASS_ERROR_HANDLE);
  return BASS_ACTIVE_STOPPED;
}

BOOL ChannelPlay(DWORD handle, BOOL restart) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  const OpenAlApi& al = s.al;
  if (Channel* ch = FindChannel(s, handle)) {
    ALint state = 0;
    al.alGetSourcei(ch->source, AL_SOURCE_STATE, &state);
    if (restart) al.alSourceRewind(ch->source);
    if (restart || state != AL_PLAYING) {
      al.alSourcePlay(ch->source);
      ch->startedAt = ++s.playSerial;
    }
    ch->pausedByStop = false;
    Succeed();
    return TRUE;
  }
  if (Stream* st = FindStream(s, handle)) {
    if (restart || !st->wantPlay) {
      // From the first frame: drop whatever is queued and decode afresh.
      al.alSourceStop(st->source);
      ALint processed = 0;
      al.alGetSourcei(st->source, AL_BUFFERS_PROCESSED, &processed);
      while (processed-- > 0) {
        ALuint buffer = 0;
        al.alSourceUnqueueBuffers(st->source, 1, &buffer);
        st->freeBuffers.push_back(buffer);
      }
      if (!st->pcm->Rewind()) return Fail(BASS_ERROR_FILEFORM);
      st->exhausted = false;
    }
    st->wantPlay = true;
    st->pausedByStop = false;
    RefillStreamLocked(s, *st);  // queues the first buffers and starts the source
    Succeed();
    return TRUE;
  }
  return Fail(BASS_ERROR_HANDLE);
}

BOOL ChannelSetFlags(DWORD handle, DWORD flags) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  const bool loop = (flags & BASS_SAMPLE_LOOP) != 0;
  if (Channel* ch = FindChannel(s, handle)) {
    ch->loop = loop;
    s.al.alSourcei(ch->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    Succeed();
    return TRUE;
  }
  if (Stream* st = FindStream(s, handle)) {
    // Read by the refill thread when the decoder reaches the end.
    st->loop = loop;
    Succeed();
    return TRUE;
  }
  return Fail(BASS_ERROR_HANDLE);
}

BOOL ChannelSet3DAttributes(DWORD handle, int mode, float minDistance, float maxDistance,
                            int insideAngle, int outsideAngle, int outsideVolume) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  Spatial* sp = FindSpatial(s, handle);
  if (sp == nullptr) return FALSE;
  if (mode < -1 || mode > BASS_3DMODE_OFF || !std::isfinite(minDistance) ||
      !std::isfinite(maxDistance) || insideAngle > 360 || outsideAngle > 360 ||
      outsideVolume > 100)
    return Fail(BASS_ERROR_ILLPARAM);
  if (mode >= 0) sp->mode = mode;
  if (minDistance > 0) sp->minDistance = minDistance;
  if (maxDistance >= 0) sp->maxDistance = maxDistance;
  if (insideAngle >= 0) sp->insideAngle = insideAngle;
  if (outsideAngle >= 0) sp->outsideAngle = outsideAngle;
  if (outsideVolume >= 0) sp->outsideVolume = outsideVolume;
  sp->dirty = true;
  Succeed();
  return TRUE;
}

BOOL ChannelSet3DPosition(DWORD handle, const AudioVector* position,
                          const AudioVector* orientation, const AudioVector* velocity) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  Spatial* sp = FindSpatial(s, handle);
  if (sp == nullptr) return FALSE;
  if (!Finite(position) || !Finite(orientation) || !Finite(velocity))
    return Fail(BASS_ERROR_ILLPARAM);
  if (position) sp->position = *position;
  if (orientation) sp->orientation = *orientation;
  if (velocity) sp->velocity = *velocity;
  sp->dirty = true;
  Succeed();
  return TRUE;
}

}  // namespace openal_backend
