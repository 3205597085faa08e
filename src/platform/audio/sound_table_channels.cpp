// Channel entries of the sound table: each takes a sample channel or a stream handle.
#include <cmath>

#include "platform/audio/sound_table.h"

namespace {
bool Finite(const AudioVector* v) {
  return v == nullptr || (std::isfinite(v->x) && std::isfinite(v->y) && std::isfinite(v->z));
}
}  // namespace

SoundVoice* SoundTable::FindVoiceLocked(DWORD handle) {
  if ((handle & kKindMask) == kKindChannel) {
    auto it = channels.find(handle);
    return it != channels.end() ? &it->second.voice : nullptr;
  }
  if ((handle & kKindMask) == kKindStream) {
    auto it = streams.find(handle);
    return it != streams.end() ? &it->second.voice : nullptr;
  }
  return nullptr;
}

DWORD SoundTable::ChannelIsActive(DWORD handle) {
  std::lock_guard<std::mutex> lock(mutex);
  SoundVoice* v = FindVoiceLocked(handle);
  if (v == nullptr) {
    SoundFail(BASS_ERROR_HANDLE);
    return BASS_ACTIVE_STOPPED;
  }
  SoundSucceed();
  if ((handle & kKindMask) == kKindStream) {
    if (!streams.at(handle).wantPlay) return BASS_ACTIVE_STOPPED;
    if (v->pausedByStop) return BASS_ACTIVE_PAUSED;
    return device_->IsPlaying(*v) ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STALLED;
  }
  if (v->pausedByStop) return BASS_ACTIVE_PAUSED;
  return device_->IsPlaying(*v) ? BASS_ACTIVE_PLAYING : BASS_ACTIVE_STOPPED;
}

BOOL SoundTable::ChannelPlay(DWORD handle, BOOL restart) {
  std::lock_guard<std::mutex> lock(mutex);
  SoundVoice* v = FindVoiceLocked(handle);
  if (v == nullptr) return SoundFail(BASS_ERROR_HANDLE);
  // While the output is stopped, what is played waits for BASS_Start.
  if ((handle & kKindMask) == kKindStream) {
    SoundStream& st = streams.at(handle);
    if (restart || !st.wantPlay) {
      // From the first frame: drop whatever is queued and decode afresh.
      if (!st.pcm->Rewind()) return SoundFail(BASS_ERROR_FILEFORM);
      st.exhausted = false;
      device_->RestartStream(st);
    }
    st.wantPlay = true;
    v->pausedByStop = outputStopped;
    if (!outputStopped) device_->ResumeStream(*this, st);
  } else {
    SoundChannel& ch = channels.at(handle);
    const bool playing = device_->IsPlaying(*v);
    if (restart) device_->Rewind(*v);
    if (restart || !playing) ch.startedAt = ++playSerial_;
    v->pausedByStop = outputStopped;
    if (!outputStopped) device_->Play(*v);
  }
  SoundSucceed();
  return TRUE;
}

BOOL SoundTable::ChannelSetFlags(DWORD handle, DWORD flags) {
  std::lock_guard<std::mutex> lock(mutex);
  SoundVoice* v = FindVoiceLocked(handle);
  if (v == nullptr) return SoundFail(BASS_ERROR_HANDLE);
  v->loop = (flags & BASS_SAMPLE_LOOP) != 0;
  // A stream's loop is read where its decoder reaches the end.
  if ((handle & kKindMask) == kKindChannel) device_->LoopChanged(*v);
  SoundSucceed();
  return TRUE;
}

BOOL SoundTable::ChannelSet3DAttributes(DWORD handle, int mode, float minDistance,
                                        float maxDistance, int insideAngle, int outsideAngle,
                                        int outsideVolume) {
  std::lock_guard<std::mutex> lock(mutex);
  SoundVoice* v = FindVoiceLocked(handle);
  if (v == nullptr) return SoundFail(BASS_ERROR_HANDLE);
  if (!v->is3D) return SoundFail(BASS_ERROR_NO3D);
  if (mode < -1 || mode > BASS_3DMODE_OFF || !std::isfinite(minDistance) ||
      !std::isfinite(maxDistance) || insideAngle > 360 || outsideAngle > 360 ||
      outsideVolume > 100)
    return SoundFail(BASS_ERROR_ILLPARAM);
  SoundSpatial& sp = v->spatial;
  if (mode >= 0) sp.mode = mode;
  if (minDistance > 0) sp.minDistance = minDistance;
  if (maxDistance >= 0) sp.maxDistance = maxDistance;
  if (insideAngle >= 0) sp.insideAngle = insideAngle;
  if (outsideAngle >= 0) sp.outsideAngle = outsideAngle;
  if (outsideVolume >= 0) sp.outsideVolume = outsideVolume;
  sp.dirty = true;
  SoundSucceed();
  return TRUE;
}

BOOL SoundTable::ChannelSet3DPosition(DWORD handle, const AudioVector* position,
                                      const AudioVector* orientation,
                                      const AudioVector* velocity) {
  std::lock_guard<std::mutex> lock(mutex);
  SoundVoice* v = FindVoiceLocked(handle);
  if (v == nullptr) return SoundFail(BASS_ERROR_HANDLE);
  if (!v->is3D) return SoundFail(BASS_ERROR_NO3D);
  if (!Finite(position) || !Finite(orientation) || !Finite(velocity))
    return SoundFail(BASS_ERROR_ILLPARAM);
  SoundSpatial& sp = v->spatial;
  if (position) sp.position = *position;
  if (orientation) sp.orientation = *orientation;
  if (velocity) sp.velocity = *velocity;
  sp.dirty = true;
  SoundSucceed();
  return TRUE;
}
