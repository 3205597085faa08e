// The device side of the OpenAL back end: loading the library, opening and freeing the
// device, output gain, global 3D factors, and the test seams of audio_backend.h.
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "platform/audio/openal_backend_state.h"
#include "platform/audio/sound_library_messages.h"

namespace openal_backend {

namespace {

thread_local int t_lastError = BASS_OK;
constexpr float kSpeedOfSoundMetres = 343.3f;

bool DeviceOpenLocked(const State& s) { return s.context != nullptr; }

}  // namespace

State& Backend() {
  // Never destroyed: an audio system closed from a static destructor still finds it, and no
  // joinable thread is ever destroyed at exit.
  static State* state = new State;
  return *state;
}

BOOL Fail(int code) {
  t_lastError = code;
  return FALSE;
}

void Succeed() { t_lastError = BASS_OK; }

DWORD NewHandleLocked(State& s, DWORD kind) {
  const DWORD serial = s.nextSerial++ & ~kKindMask;
  return kind | serial;
}

void PushSpatialLocked(State& s, ALuint source, bool is3D, const Spatial& sp) {
  const OpenAlApi& al = s.al;
  const bool positioned = is3D && sp.mode != BASS_3DMODE_OFF;
  if (!positioned) {
    // Heard at the listener, unattenuated, as a plain stereo or mono channel.
    al.alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    al.alSource3f(source, AL_POSITION, 0, 0, 0);
    al.alSource3f(source, AL_VELOCITY, 0, 0, 0);
    al.alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    return;
  }
  al.alSourcei(source, AL_SOURCE_RELATIVE, sp.mode == BASS_3DMODE_RELATIVE ? AL_TRUE : AL_FALSE);
  al.alSource3f(source, AL_POSITION, sp.position.x, sp.position.y, sp.position.z);
  al.alSource3f(source, AL_VELOCITY, sp.velocity.x, sp.velocity.y, sp.velocity.z);
  al.alSource3f(source, AL_DIRECTION, sp.orientation.x, sp.orientation.y, sp.orientation.z);
  al.alSourcef(source, AL_REFERENCE_DISTANCE, sp.minDistance);
  const float maxDistance =
      sp.maxDistance <= 0.0f ? FLT_MAX : std::fmax(sp.maxDistance, sp.minDistance);
  al.alSourcef(source, AL_MAX_DISTANCE, maxDistance);
  al.alSourcef(source, AL_ROLLOFF_FACTOR, s.rolloff);
  al.alSourcef(source, AL_CONE_INNER_ANGLE, static_cast<float>(sp.insideAngle));
  al.alSourcef(source, AL_CONE_OUTER_ANGLE, static_cast<float>(sp.outsideAngle));
  al.alSourcef(source, AL_CONE_OUTER_GAIN, static_cast<float>(sp.outsideVolume) / 100.0f);
}

BOOL Init(int device, DWORD freq, DWORD /*flags*/, HWND /*window*/, const void* /*guid*/) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.al.library == nullptr) return Fail(BASS_ERROR_INIT);
  if (DeviceOpenLocked(s)) return Fail(BASS_ERROR_ALREADY);
  if (device != 1 && device != -1) return Fail(BASS_ERROR_DEVICE);
  if (freq < 8000 || freq > 192000) return Fail(BASS_ERROR_ILLPARAM);
  const OpenAlApi& al = s.al;
  const ALCint rate = static_cast<ALCint>(freq);
  ALCdevice* dev = nullptr;
  ALCcontext* ctx = nullptr;
  if (s.options.loopback) {
    if (al.alcLoopbackOpenDeviceSOFT == nullptr) return Fail(BASS_ERROR_DEVICE);
    dev = al.alcLoopbackOpenDeviceSOFT(nullptr);
    if (dev == nullptr) return Fail(BASS_ERROR_DEVICE);
    if (!al.alcIsRenderFormatSupportedSOFT(dev, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      al.alcCloseDevice(dev);
      return Fail(BASS_ERROR_FORMAT);
    }
    // No HRTF: a loopback mix must be the same on every machine.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    ctx = al.alcCreateContext(dev, attrs);
  } else {
    dev = al.alcOpenDevice(nullptr);  // the default output: the first device
    if (dev == nullptr) {
      platform::ReportNoSound("no sound output could be opened");
      return Fail(BASS_ERROR_DEVICE);
    }
    const ALCint attrs[] = {ALC_FREQUENCY, rate, 0};
    ctx = al.alcCreateContext(dev, attrs);
  }
  if (ctx == nullptr || !al.alcMakeContextCurrent(ctx)) {
    if (ctx != nullptr) al.alcDestroyContext(ctx);
    al.alcCloseDevice(dev);
    return Fail(BASS_ERROR_DEVICE);
  }
  s.device = dev;
  s.context = ctx;
  s.loopbackDevice = s.options.loopback;
  s.outputStopped = false;
  s.gain = 1.0f;
  s.distanceFactor = 1.0f;
  s.rolloff = 1.0f;
  s.doppler = 1.0f;
  s.factorsDirty = false;
  al.alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  al.alListenerf(AL_GAIN, s.gain);
  al.alGetError();
  s.refillStop = false;
  StartRefillThread(s);
  Succeed();
  return TRUE;
}

int ErrorGetCode() { return t_lastError; }

BOOL Start() {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  s.outputStopped = false;
  for (auto& [handle, ch] : s.channels) {
    if (ch.pausedByStop) s.al.alSourcePlay(ch.source);
    ch.pausedByStop = false;
  }
  for (auto& [handle, st] : s.streams) {
    st.pausedByStop = false;
    if (st.wantPlay) RefillStreamLocked(s, st);  // resumes the source
  }
  Succeed();
  return TRUE;
}

BOOL Stop() {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  s.outputStopped = true;
  for (auto& [handle, ch] : s.channels) {
    ALint state = 0;
    s.al.alGetSourcei(ch.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) {
      s.al.alSourcePause(ch.source);
      ch.pausedByStop = true;
    }
  }
  for (auto& [handle, st] : s.streams) {
    if (st.wantPlay) {
      s.al.alSourcePause(st.source);
      st.pausedByStop = true;
    }
  }
  Succeed();
  return TRUE;
}

BOOL Free() {
  State& s = Backend();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  }
  StopRefillThread(s);  // outside the lock: the thread takes it for its last pass
  std::lock_guard<std::mutex> lock(s.mutex);
  for (auto& [handle, st] : s.streams) DestroyStreamLocked(s, st);
  s.streams.clear();
  while (!s.samples.empty()) DestroySampleLocked(s, s.samples.begin()->first);
  s.channels.clear();
  s.al.alcMakeContextCurrent(nullptr);
  s.al.alcDestroyContext(s.context);
  s.al.alcCloseDevice(s.device);
  s.context = nullptr;
  s.device = nullptr;
  s.loopbackDevice = false;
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
  return static_cast<int>(std::lround(s.gain * 100.0f));
}

BOOL SetVolume(DWORD volume) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  if (volume > 100) return Fail(BASS_ERROR_ILLPARAM);
  s.gain = static_cast<float>(volume) / 100.0f;
  s.al.alListenerf(AL_GAIN, s.gain);
  Succeed();
  return TRUE;
}

BOOL Set3DFactors(float distance, float rolloff, float doppler) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!DeviceOpenLocked(s)) return Fail(BASS_ERROR_INIT);
  // NaN or infinity would poison every later gain computation.
  if (!std::isfinite(distance) || !std::isfinite(rolloff) || !std::isfinite(doppler))
    return Fail(BASS_ERROR_ILLPARAM);
  if (distance == 0.0f) return Fail(BASS_ERROR_ILLPARAM);
  if (distance > 0) s.distanceFactor = distance;
  if (rolloff >= 0) s.rolloff = rolloff;
  if (doppler >= 0) s.doppler = doppler;
  s.factorsDirty = true;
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
  const bool all = s.factorsDirty;
  if (s.factorsDirty) {
    s.al.alSpeedOfSound(kSpeedOfSoundMetres / s.distanceFactor);
    s.al.alDopplerFactor(s.doppler);
    s.factorsDirty = false;
  }
  for (auto& [handle, ch] : s.channels) {
    if (all || ch.spatial.dirty) PushSpatialLocked(s, ch.source, ch.is3D, ch.spatial);
    ch.spatial.dirty = false;
  }
  for (auto& [handle, st] : s.streams) {
    if (all || st.spatial.dirty) PushSpatialLocked(s, st.source, st.is3D, st.spatial);
    st.spatial.dirty = false;
  }
  Succeed();
}

}  // namespace openal_backend

using namespace openal_backend;

void SetAudioBackendOptions(const AudioBackendOptions& options) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.options = options;
}

bool OpenAudioBackend(AudioFunctionTable& table) {
  table = AudioFunctionTable{};
  State& s = Backend();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.al.library == nullptr) {
      const char* name = s.options.libraryName ? s.options.libraryName : kOpenAlLibraryName;
      // Sound is optional: a machine without a sound card runs silently, so the libraries'
      // own error lines stay off the terminal unless the user asks for them.
      platform::SilenceSoundLibraryMessages();
      std::string why;
      if (!LoadOpenAlApi(s.al, name, &why)) {
        platform::ReleaseSoundLibraryMessages();
        if (s.options.libraryName == nullptr) {
          platform::ReportNoSound("the sound library (libopenal.so.1) is not installed");
        }
        return false;
      }
      ++s.loadCount;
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
  table = AudioFunctionTable{};
  State& s = Backend();
  bool open = false;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.al.library == nullptr) return false;
    open = s.context != nullptr;
  }
  if (open) Free();
  std::lock_guard<std::mutex> lock(s.mutex);
  UnloadOpenAlApi(s.al);
  platform::ReleaseSoundLibraryMessages();
  return true;
}

bool AudioBackendLoaded() {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.al.library != nullptr;
}

int AudioBackendLoadCount() {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.loadCount;
}

bool RenderAudioLoopback(float* out, std::size_t frames) {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (!s.loopbackDevice || s.device == nullptr || out == nullptr) return false;
  while (frames > 0) {
    const std::size_t chunk = frames < kStreamBufferFrames ? frames : kStreamBufferFrames;
    for (auto& [handle, st] : s.streams) RefillStreamLocked(s, st);
    s.al.alcRenderSamplesSOFT(s.device, out, static_cast<ALCsizei>(chunk));
    out += chunk * 2;
    frames -= chunk;
  }
  return true;
}

int AudioBackendPlayingCount() {
  State& s = Backend();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.context == nullptr) return 0;
  int count = 0;
  ALint state = 0;
  for (auto& [handle, ch] : s.channels) {
    s.al.alGetSourcei(ch.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++count;
  }
  for (auto& [handle, st] : s.streams) {
    s.al.alGetSourcei(st.source, AL_SOURCE_STATE, &state);
    if (state == AL_PLAYING) ++count;
  }
  return count;
}
