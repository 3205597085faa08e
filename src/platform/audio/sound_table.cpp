// The table's device-wide entries: opening and freeing the output, pausing everything, the
// output gain and the 3D factors; handles and the per-thread error code.
#include "platform/audio/sound_table.h"

#include <cmath>

namespace {
thread_local int t_lastError = BASS_OK;
}  // namespace

BOOL SoundFail(int code) {
  t_lastError = code;
  return FALSE;
}

void SoundSucceed() { t_lastError = BASS_OK; }

int SoundErrorCode() { return t_lastError; }

SoundTable& TheSoundTable() {
  static SoundTable* table = new SoundTable;
  return *table;
}

void SoundTable::Attach(SoundDevice* device) {
  std::lock_guard<std::mutex> lock(mutex);
  device_ = device;
}

void SoundTable::Detach() {
  std::lock_guard<std::mutex> lock(mutex);
  device_ = nullptr;
}

bool SoundTable::Attached() {
  std::lock_guard<std::mutex> lock(mutex);
  return device_ != nullptr;
}

DWORD SoundTable::NewHandleLocked(DWORD kind) {
  const DWORD serial = nextSerial_++ & ~kKindMask;
  return kind | serial;
}

BOOL SoundTable::Init(int device, DWORD freq, DWORD flags, HWND window, const void* /*guid*/) {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (device_ == nullptr) return SoundFail(BASS_ERROR_INIT);
    if (open) return SoundFail(BASS_ERROR_ALREADY);
    if (device != 1 && device != -1) return SoundFail(BASS_ERROR_DEVICE);
    if (freq < 8000 || freq > 192000) return SoundFail(BASS_ERROR_ILLPARAM);
    const int error = device_->Open(freq, flags, window);
    if (error != BASS_OK) return SoundFail(error);
    open = true;
    outputStopped = false;
    volume = 100;
    distanceFactor = 1.0f;
    rolloff = 1.0f;
    doppler = 1.0f;
    factorsDirty = false;
  }
  StartRefillThread();
  SoundSucceed();
  return TRUE;
}

BOOL SoundTable::Start() {
  std::lock_guard<std::mutex> lock(mutex);
  if (!open) return SoundFail(BASS_ERROR_INIT);
  outputStopped = false;
  for (auto& [handle, ch] : channels) {
    if (ch.voice.pausedByStop) device_->Play(ch.voice);
    ch.voice.pausedByStop = false;
  }
  for (auto& [handle, st] : streams) {
    st.voice.pausedByStop = false;
    if (st.wantPlay) device_->ResumeStream(*this, st);
  }
  refillWake_.notify_all();
  SoundSucceed();
  return TRUE;
}

BOOL SoundTable::Stop() {
  std::lock_guard<std::mutex> lock(mutex);
  if (!open) return SoundFail(BASS_ERROR_INIT);
  outputStopped = true;
  for (auto& [handle, ch] : channels) {
    if (device_->IsPlaying(ch.voice)) {
      device_->Pause(ch.voice);
      ch.voice.pausedByStop = true;
    }
  }
  for (auto& [handle, st] : streams) {
    if (st.wantPlay) {
      device_->Pause(st.voice);
      st.voice.pausedByStop = true;
    }
  }
  SoundSucceed();
  return TRUE;
}

void SoundTable::DestroyEverythingLocked() {
  for (auto& [handle, st] : streams) device_->DestroyVoice(st.voice);
  streams.clear();
  while (!samples.empty()) DestroySampleLocked(samples.begin()->first);
  channels.clear();
}

BOOL SoundTable::Free() {
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!open) return SoundFail(BASS_ERROR_INIT);
  }
  StopRefillThread();  // outside the lock: the thread takes it for its last pass
  std::lock_guard<std::mutex> lock(mutex);
  DestroyEverythingLocked();
  device_->Close();
  open = false;
  outputStopped = false;
  SoundSucceed();
  return TRUE;
}

int SoundTable::GetVolume() {
  std::lock_guard<std::mutex> lock(mutex);
  if (!open) {
    SoundFail(BASS_ERROR_INIT);
    return -1;
  }
  SoundSucceed();
  return volume;
}

BOOL SoundTable::SetVolume(DWORD percent) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!open) return SoundFail(BASS_ERROR_INIT);
  if (percent > 100) return SoundFail(BASS_ERROR_ILLPARAM);
  volume = static_cast<int>(percent);
  device_->ApplyVolume(*this);
  SoundSucceed();
  return TRUE;
}

BOOL SoundTable::Set3DFactors(float distance, float rolloffFactor, float dopplerFactor) {
  std::lock_guard<std::mutex> lock(mutex);
  if (!open) return SoundFail(BASS_ERROR_INIT);
  if (!device_->Has3D()) return SoundFail(BASS_ERROR_NO3D);
  // NaN or infinity would poison every later gain computation.
  if (!std::isfinite(distance) || !std::isfinite(rolloffFactor) || !std::isfinite(dopplerFactor))
    return SoundFail(BASS_ERROR_ILLPARAM);
  if (distance == 0.0f) return SoundFail(BASS_ERROR_ILLPARAM);
  if (distance > 0) distanceFactor = distance;
  if (rolloffFactor >= 0) rolloff = rolloffFactor;
  if (dopplerFactor >= 0) doppler = dopplerFactor;
  factorsDirty = true;
  SoundSucceed();
  return TRUE;
}

void SoundTable::Apply3D() {
  std::lock_guard<std::mutex> lock(mutex);
  if (!open) {
    SoundFail(BASS_ERROR_INIT);
    return;
  }
  // The roll-off is a voice's setting on some APIs: new factors reach every voice.
  const bool all = factorsDirty;
  if (factorsDirty) device_->ApplyFactors(*this);
  factorsDirty = false;
  for (auto& [handle, ch] : channels) {
    if (all || ch.voice.spatial.dirty) device_->PushSpatial(*this, ch.voice);
    ch.voice.spatial.dirty = false;
  }
  for (auto& [handle, st] : streams) {
    if (all || st.voice.spatial.dirty) device_->PushSpatial(*this, st.voice);
    st.voice.spatial.dirty = false;
  }
  device_->Commit3D();
  SoundSucceed();
}

void FillAudioFunctionTable(AudioFunctionTable& table) {
  table.BASS_Init = [](int device, DWORD freq, DWORD flags, HWND window, const void* guid) {
    return TheSoundTable().Init(device, freq, flags, window, guid);
  };
  table.BASS_ErrorGetCode = SoundErrorCode;
  table.BASS_Start = [] { return TheSoundTable().Start(); };
  table.BASS_Stop = [] { return TheSoundTable().Stop(); };
  table.BASS_Free = [] { return TheSoundTable().Free(); };
  table.BASS_GetVolume = [] { return TheSoundTable().GetVolume(); };
  table.BASS_SetVolume = [](DWORD v) { return TheSoundTable().SetVolume(v); };
  table.BASS_Set3DFactors = [](float distance, float rolloff, float doppler) {
    return TheSoundTable().Set3DFactors(distance, rolloff, doppler);
  };
  table.BASS_Apply3D = [] { TheSoundTable().Apply3D(); };
  table.BASS_StreamCreateFile = [](BOOL mem, const void* file, DWORD offset, DWORD length,
                                   DWORD flags) {
    return TheSoundTable().StreamCreateFile(mem, file, offset, length, flags);
  };
  table.BASS_StreamFree = [](HSTREAM h) { TheSoundTable().StreamFree(h); };
  table.BASS_SampleLoad = [](BOOL mem, const void* file, DWORD offset, DWORD length, DWORD max,
                             DWORD flags) {
    return TheSoundTable().SampleLoad(mem, file, offset, length, max, flags);
  };
  table.BASS_SampleGetChannel = [](HSAMPLE h, BOOL onlyNew) {
    return TheSoundTable().SampleGetChannel(h, onlyNew);
  };
  table.BASS_SampleStop = [](HSAMPLE h) { return TheSoundTable().SampleStop(h); };
  table.BASS_SampleFree = [](HSAMPLE h) { TheSoundTable().SampleFree(h); };
  table.BASS_ChannelIsActive = [](DWORD h) { return TheSoundTable().ChannelIsActive(h); };
  table.BASS_ChannelPlay = [](DWORD h, BOOL restart) {
    return TheSoundTable().ChannelPlay(h, restart);
  };
  table.BASS_ChannelSetFlags = [](DWORD h, DWORD flags) {
    return TheSoundTable().ChannelSetFlags(h, flags);
  };
  table.BASS_ChannelSet3DAttributes = [](DWORD h, int mode, float minDistance,
                                         float maxDistance, int insideAngle, int outsideAngle,
                                         int outsideVolume) {
    return TheSoundTable().ChannelSet3DAttributes(h, mode, minDistance, maxDistance,
                                                  insideAngle, outsideAngle, outsideVolume);
  };
  table.BASS_ChannelSet3DPosition = [](DWORD h, const AudioVector* position,
                                       const AudioVector* orientation,
                                       const AudioVector* velocity) {
    return TheSoundTable().ChannelSet3DPosition(h, position, orientation, velocity);
  };
}
