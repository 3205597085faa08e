// The DirectSound back end's device: loading dsound.dll, opening and closing the output,
// the output gain, pausing everything, the listener's 3D factors, and the voices (buffers)
// every sample channel and stream plays on.
#include <algorithm>
#include <cmath>

#include "platform/os/dynamic_library.h"
#include "platform/win32/audio/dsound_state.h"

namespace dsound_backend {
namespace {
thread_local int t_error = BASS_OK;

bool DeviceOpenLocked(const State& s) { return s.device != nullptr; }

void ReleaseDeviceLocked(State& s) {
  for (auto& [handle, stream] : s.streams) ReleaseVoice(stream.voice);
  s.streams.clear();
  while (!s.samples.empty()) DestroySampleLocked(s, s.samples.begin()->first);
  if (s.listener != nullptr) s.listener->Release();
  if (s.primary != nullptr) s.primary->Release();
  if (s.device != nullptr) s.device->Release();
  s.listener = nullptr;
  s.primary = nullptr;
  s.device = nullptr;
  s.outputStopped = false;
}

template <class Each>
void ForEachVoiceLocked(State& s, Each each) {
  for (auto& [handle, channel] : s.channels) each(channel.voice);
  for (auto& [handle, stream] : s.streams) each(stream.voice);
}
}  // namespace

State& Backend() {
  static State state;
  return state;
}

DWORD NewHandleLocked(State& s, DWORD kind) {
  const DWORD serial = s.nextSerial++ & ~kKindMask;
  return kind | serial;
}

BOOL Fail(int code) {
  t_error = code;
  return FALSE;
}
void Succeed() { t_error = BASS_OK; }
int ErrorGetCode() { return t_error; }

LONG VolumeToHundredthsDb(int percent) {
  if (percent <= 0) return DSBVOLUME_MIN;
  if (percent >= 100) return DSBVOLUME_MAX;
  return std::max<LONG>(DSBVOLUME_MIN,
                        static_cast<LONG>(std::lround(2000.0 * std::log10(percent / 100.0))));
}

bool CreateVoiceLocked(State& s, int channels, int rate, DWORD bytes, bool is3D, Voice& out) {
  WAVEFORMATEX format{};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = static_cast<WORD>(channels);
  format.nSamplesPerSec = static_cast<DWORD>(rate);
  format.wBitsPerSample = 16;
  format.nBlockAlign = static_cast<WORD>(channels * 2);
  format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_CTRLVOLUME | DSBCAPS_GETCURRENTPOSITION2 | DSBCAPS_GLOBALFOCUS |
                 (is3D ? DSBCAPS_CTRL3D | DSBCAPS_MUTE3DATMAXDISTANCE : 0);
  desc.dwBufferBytes = bytes;
  desc.lpwfxFormat = &format;
  if (is3D) desc.guid3DAlgorithm = DS3DALG_DEFAULT;
  out = Voice{};
  if (FAILED(s.device->CreateSoundBuffer(&desc, &out.buffer, nullptr))) {
    out.buffer = nullptr;
    Fail(is3D ? BASS_ERROR_NO3D : BASS_ERROR_FORMAT);
    return false;
  }
  if (is3D && FAILED(out.buffer->QueryInterface(IID_IDirectSound3DBuffer,
                                                reinterpret_cast<void**>(&out.buffer3D)))) {
    ReleaseVoice(out);
    Fail(BASS_ERROR_NO3D);
    return false;
  }
  out.buffer->SetVolume(VolumeToHundredthsDb(s.volume));
  if (out.buffer3D != nullptr) PushSpatialLocked(out, out.spatial);
  return true;
}

void ReleaseVoice(Voice& voice) {
  if (voice.buffer != nullptr) voice.buffer->Stop();
  if (voice.buffer3D != nullptr) voice.buffer3D->Release();
  if (voice.buffer != nullptr) voice.buffer->Release();
  voice.buffer3D = nullptr;
  voice.buffer = nullptr;
}

void PushSpatialLocked(Voice& voice, const Spatial& sp) {
  IDirectSound3DBuffer* b = voice.buffer3D;
  if (b == nullptr) return;
  const DWORD mode = sp.mode == BASS_3DMODE_RELATIVE ? DS3DMODE_HEADRELATIVE
                     : sp.mode == BASS_3DMODE_OFF    ? DS3DMODE_DISABLE
                                                     : DS3DMODE_NORMAL;
  b->SetMode(mode, DS3D_DEFERRED);
  b->SetMinDistance(sp.minDistance, DS3D_DEFERRED);
  b->SetMaxDistance(sp.maxDistance > 0 ? sp.maxDistance : DS3D_DEFAULTMAXDISTANCE, DS3D_DEFERRED);
  const bool everywhere =
      sp.orientation.x == 0 && sp.orientation.y == 0 && sp.orientation.z == 0;
  if (everywhere) {
    b->SetConeAngles(DS3D_MAXCONEANGLE, DS3D_MAXCONEANGLE, DS3D_DEFERRED);
  } else {
    b->SetConeOrientation(sp.orientation.x, sp.orientation.y, sp.orientation.z, DS3D_DEFERRED);
    b->SetConeAngles(static_cast<DWORD>(sp.insideAngle), static_cast<DWORD>(sp.outsideAngle),
                     DS3D_DEFERRED);
  }
  b->SetConeOutsideVolume(VolumeToHundredthsDb(sp.outsideVolume), DS3D_DEFERRED);
}

Voice* FindVoiceLocked(State& s, DWORD handle) {
  if ((handle & kKindMask) == kKindChannel) {
    auto it = s.channels.find(handle);
    return it != s.channels.end() ? &it->second.voice : nullptr;
  }
  if ((handle & kKindMask) == kKindStream) {
    auto it = s.streams.find(handle);
    return it != s.streams.end() ? &it->second.voice : nullptr;
  }
  return nullptr;
}

BOOL Init(int device, DWORD freq, DWORD flags, HWND window, const void*) {
  State& s = Backend();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.create == nullptr) return Fail(BASS_ERROR_INIT);
    if (DeviceOpenLocked(s)) return Fail(BASS_ERROR_ALREADY);
    if (device != 1 && device != -1) return Fail(BASS_ERROR_DEVICE);
    if (freq < 8000 || freq > 192000) return Fail(BASS_ERROR_ILLPARAM);
    if (FAILED(s.create(nullptr, &s.device, nullptr))) {
      s.device = nullptr;
      return Fail(BASS_ERROR_DEVICE);
    }
    const HWND owner = window != nullptr ? window : GetDesktopWindow();
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER | ((flags & BASS_DEVICE_3D) ? DSBCAPS_CTRL3D : 0);
    if (FAILED(s.device->SetCooperativeLevel(owner, DSSCL_PRIORITY)) ||
        FAILED(s.device->CreateSoundBuffer(&desc, &s.primary, nullptr))) {
      s.primary = nullptr;
      ReleaseDeviceLocked(s);
      return Fail(BASS_ERROR_DEVICE);
    }
    WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, freq, freq * 4, 4, 16, 0};
    s.primary->SetFormat(&format);  // a device that keeps its own rate still plays
    if ((flags & BASS_DEVICE_3D) &&
        FAILED(s.primary->QueryInterface(IID_IDirectSound3DListener,
                                         reinterpret_cast<void**>(&s.listener)))) {
      s.listener = nullptr;
      ReleaseDeviceLocked(s);
      return Fail(BASS_ERROR_NO3D);
    }
    s.volume = 100;
  }
  StartRefillThread(s);
  Succeed();
  return TRUE;
}

BOOL Free() {
  State& s = Backend();
  StopRefillThread(s);
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  ReleaseDeviceLocked(s);
  Succeed();
  return TRUE;
}

BOOL Stop() {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  ForEachVoiceLocked(s, [](Voice& v) {
    DWORD status = 0;
    if (v.buffer != nullptr && SUCCEEDED(v.buffer->GetStatus(&status)) &&
        (status & DSBSTATUS_PLAYING) != 0) {
      v.buffer->Stop();
      v.pausedByStop = true;
    }
  });
  s.outputStopped = true;
  Succeed();
  return TRUE;
}

BOOL Start() {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  ForEachVoiceLocked(s, [](Voice& v) {
    if (v.pausedByStop && v.buffer != nullptr) v.buffer->Play(0, 0, v.loop ? DSBPLAY_LOOPING : 0);
    v.pausedByStop = false;
  });
  // A stream's ring always loops; its end is the refill thread's business.
  for (auto& [handle, st] : s.streams) {
    if (st.wantPlay && st.voice.buffer != nullptr) st.voice.buffer->Play(0, 0, DSBPLAY_LOOPING);
  }
  s.outputStopped = false;
  s.refillWake.notify_all();
  Succeed();
  return TRUE;
}

int GetVolume() {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) {
    Fail(BASS_ERROR_INIT);
    return -1;
  }
  Succeed();
  return s.volume;
}

BOOL SetVolume(DWORD volume) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  if (volume > 100) return Fail(BASS_ERROR_ILLPARAM);
  s.volume = static_cast<int>(volume);
  const LONG level = VolumeToHundredthsDb(s.volume);
  ForEachVoiceLocked(s, [level](Voice& v) {
    if (v.buffer != nullptr) v.buffer->SetVolume(level);
  });
  Succeed();
  return TRUE;
}

BOOL Set3DFactors(float distance, float rolloff, float doppler) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  if (s.listener == nullptr) return Fail(BASS_ERROR_NO3D);
  if (distance == 0.0f) return Fail(BASS_ERROR_ILLPARAM);
  // World units per metre here; DirectSound counts metres per unit.
  if (distance > 0) s.listener->SetDistanceFactor(1.0f / distance, DS3D_DEFERRED);
  if (rolloff >= 0) {
    s.listener->SetRolloffFactor(std::min(rolloff, DS3D_MAXROLLOFFFACTOR), DS3D_DEFERRED);
  }
  if (doppler >= 0) {
    s.listener->SetDopplerFactor(std::min(doppler, DS3D_MAXDOPPLERFACTOR), DS3D_DEFERRED);
  }
  Succeed();
  return TRUE;
}

void Apply3D() {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) {
    Fail(BASS_ERROR_INIT);
    return;
  }
  if (s.listener != nullptr) s.listener->CommitDeferredSettings();
  Succeed();
}
}  // namespace dsound_backend

bool OpenAudioBackend(AudioFunctionTable& table) {
  using namespace dsound_backend;
  table = AudioFunctionTable{};
  State& s = Backend();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.library == nullptr) {
      s.library = LoadLibraryA("dsound.dll");
      if (s.library == nullptr) return false;  // no DirectSound: the saver runs silent
      s.create = platform::ProcAddress<decltype(s.create)>(s.library, "DirectSoundCreate8");
      if (s.create == nullptr) {
        FreeLibrary(s.library);
        s.library = nullptr;
        return false;
      }
    }
  }
  table.BASS_Init = Init;
  table.BASS_ErrorGetCode = ErrorGetCode;
  table.BASS_Start = Start;
  table.BASS_Stop = Stop;
  table.BASS_Free = Free;
  table.BASS_GetVolume = GetVolume;
  table.BASS_SetVolume = SetVolume;
  table.BASS_Set3DFactors = Set3DFactors;
  table.BASS_Apply3D = Apply3D;
  table.BASS_StreamCreateFile = StreamCreateFile;
  table.BASS_StreamFree = StreamFree;
  table.BASS_SampleLoad = SampleLoad;
  table.BASS_SampleGetChannel = SampleGetChannel;
  table.BASS_SampleStop = SampleStop;
  table.BASS_SampleFree = SampleFree;
  table.BASS_ChannelIsActive = ChannelIsActive;
  table.BASS_ChannelPlay = ChannelPlay;
  table.BASS_ChannelSetFlags = ChannelSetFlags;
  table.BASS_ChannelSet3DAttributes = ChannelSet3DAttributes;
  table.BASS_ChannelSet3DPosition = ChannelSet3DPosition;
  return true;
}

bool CloseAudioBackend(AudioFunctionTable& table) {
  using namespace dsound_backend;
  State& s = Backend();
  bool openDevice = false;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    openDevice = s.device != nullptr;
  }
  if (openDevice) Free();
  table = AudioFunctionTable{};
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.library == nullptr) return false;
  FreeLibrary(s.library);
  s.library = nullptr;
  s.create = nullptr;
  return true;
}

bool AudioBackendLoaded() {
  auto& s = dsound_backend::Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.library != nullptr;
}
