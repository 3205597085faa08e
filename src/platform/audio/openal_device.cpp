// The device side of the OpenAL back end: loading the library, opening and closing the
// device, output gain, 3D factors and settings, and the test seams of audio_backend.h.
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "platform/audio/openal_sound_device.h"
#include "platform/audio/sound_library_messages.h"

namespace openal_backend {

namespace {
constexpr float kSpeedOfSoundMetres = 343.3f;
}  // namespace

OpenAlDevice& TheOpenAlDevice() {
  // Never destroyed, like the table that calls it.
  static OpenAlDevice* device = new OpenAlDevice;
  return *device;
}

int OpenAlDevice::Open(DWORD freq, DWORD /*flags*/, HWND /*window*/) {
  const ALCint rate = static_cast<ALCint>(freq);
  ALCdevice* dev = nullptr;
  ALCcontext* ctx = nullptr;
  if (options.loopback) {
    if (al.alcLoopbackOpenDeviceSOFT == nullptr) return BASS_ERROR_DEVICE;
    dev = al.alcLoopbackOpenDeviceSOFT(nullptr);
    if (dev == nullptr) return BASS_ERROR_DEVICE;
    if (!al.alcIsRenderFormatSupportedSOFT(dev, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
      al.alcCloseDevice(dev);
      return BASS_ERROR_FORMAT;
    }
    // No HRTF: a loopback mix must be the same on every machine.
    const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                            ALC_FLOAT_SOFT, ALC_FREQUENCY, rate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    ctx = al.alcCreateContext(dev, attrs);
  } else {
    dev = al.alcOpenDevice(nullptr);  // the default output: the first device
    if (dev == nullptr) {
      platform::ReportNoSound("no sound output could be opened");
      return BASS_ERROR_DEVICE;
    }
    const ALCint attrs[] = {ALC_FREQUENCY, rate, 0};
    ctx = al.alcCreateContext(dev, attrs);
  }
  if (ctx == nullptr || !al.alcMakeContextCurrent(ctx)) {
    if (ctx != nullptr) al.alcDestroyContext(ctx);
    al.alcCloseDevice(dev);
    return BASS_ERROR_DEVICE;
  }
  device = dev;
  context = ctx;
  loopbackDevice = options.loopback;
  al.alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
  al.alListenerf(AL_GAIN, 1.0f);
  al.alGetError();
  return BASS_OK;
}

void OpenAlDevice::Close() {
  al.alcMakeContextCurrent(nullptr);
  al.alcDestroyContext(context);
  al.alcCloseDevice(device);
  context = nullptr;
  device = nullptr;
  loopbackDevice = false;
}

void OpenAlDevice::ApplyVolume(SoundTable& t) {
  al.alListenerf(AL_GAIN, static_cast<float>(t.volume) / 100.0f);
}

AudioVector OpenAlDevice::ListenerPosition() const {
  AudioVector at;
  al.alGetListener3f(AL_POSITION, &at.x, &at.y, &at.z);
  return at;
}

void OpenAlDevice::ApplyFactors(const SoundTable& t) {
  al.alSpeedOfSound(kSpeedOfSoundMetres / t.distanceFactor);
  al.alDopplerFactor(t.doppler);
}

void OpenAlDevice::PushSpatial(const SoundTable& t, SoundVoice& v) {
  const ALuint source = Al(v).source;
  const SoundSpatial& sp = v.spatial;
  const bool positioned = v.is3D && sp.mode != BASS_3DMODE_OFF;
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
  al.alSourcef(source, AL_ROLLOFF_FACTOR, t.rolloff);
  al.alSourcef(source, AL_CONE_INNER_ANGLE, static_cast<float>(sp.insideAngle));
  al.alSourcef(source, AL_CONE_OUTER_ANGLE, static_cast<float>(sp.outsideAngle));
  al.alSourcef(source, AL_CONE_OUTER_GAIN, static_cast<float>(sp.outsideVolume) / 100.0f);
}

}  // namespace openal_backend

using namespace openal_backend;

void SetAudioBackendOptions(const AudioBackendOptions& options) {
  std::lock_guard<std::mutex> lock(TheSoundTable().mutex);
  TheOpenAlDevice().options = options;
}

bool OpenAudioBackend(AudioFunctionTable& table) {
  table = AudioFunctionTable{};
  OpenAlDevice& d = TheOpenAlDevice();
  {
    std::lock_guard<std::mutex> lock(TheSoundTable().mutex);
    if (d.al.library == nullptr) {
      const char* name = d.options.libraryName ? d.options.libraryName : kOpenAlLibraryName;
      // Sound is optional: a machine without a sound card runs silently, so the libraries'
      // own error lines stay off the terminal unless the user asks for them.
      platform::SilenceSoundLibraryMessages();
      std::string why;
      if (!LoadOpenAlApi(d.al, name, &why)) {
        platform::ReleaseSoundLibraryMessages();
        if (d.options.libraryName == nullptr) {
          platform::ReportNoSound("the sound library (libopenal.so.1) is not installed");
        }
        return false;
      }
      ++d.loadCount;
    }
  }
  TheSoundTable().Attach(&d);
  FillAudioFunctionTable(table);
  return true;
}

bool CloseAudioBackend(AudioFunctionTable& table) {
  table = AudioFunctionTable{};
  SoundTable& t = TheSoundTable();
  OpenAlDevice& d = TheOpenAlDevice();
  bool open = false;
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    if (d.al.library == nullptr) return false;
    open = t.open;
  }
  if (open) t.Free();
  t.Detach();
  std::lock_guard<std::mutex> lock(t.mutex);
  UnloadOpenAlApi(d.al);
  platform::ReleaseSoundLibraryMessages();
  return true;
}

bool AudioBackendLoaded() {
  std::lock_guard<std::mutex> lock(TheSoundTable().mutex);
  return TheOpenAlDevice().al.library != nullptr;
}

int AudioBackendLoadCount() {
  std::lock_guard<std::mutex> lock(TheSoundTable().mutex);
  return TheOpenAlDevice().loadCount;
}

bool RenderAudioLoopback(float* out, std::size_t frames) {
  SoundTable& t = TheSoundTable();
  OpenAlDevice& d = TheOpenAlDevice();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (!d.loopbackDevice || d.device == nullptr || out == nullptr) return false;
  while (frames > 0) {
    const std::size_t chunk = frames < kStreamBufferFrames ? frames : kStreamBufferFrames;
    for (auto& [handle, st] : t.streams) d.RefillStream(t, st);
    d.al.alcRenderSamplesSOFT(d.device, out, static_cast<ALCsizei>(chunk));
    out += chunk * 2;
    frames -= chunk;
  }
  return true;
}

int AudioBackendPlayingCount() {
  SoundTable& t = TheSoundTable();
  OpenAlDevice& d = TheOpenAlDevice();
  std::lock_guard<std::mutex> lock(t.mutex);
  if (d.context == nullptr) return 0;
  int count = 0;
  for (auto& [handle, ch] : t.channels) count += d.IsPlaying(ch.voice) ? 1 : 0;
  for (auto& [handle, st] : t.streams) count += d.IsPlaying(st.voice) ? 1 : 0;
  return count;
}
