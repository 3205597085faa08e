// The DirectSound back end's device: loading dsound.dll, opening and closing the output,
// the output gain and the listener's 3D factors and commit.
#include <algorithm>
#include <cmath>

#include "platform/os/dynamic_library.h"
#include "platform/win32/audio/audio_backend_win32.h"
#include "platform/win32/audio/dsound_sound_device.h"

namespace dsound_backend {

DirectSoundDevice& TheDirectSoundDevice() {
  // Never destroyed, like the table that calls it.
  static DirectSoundDevice* device = new DirectSoundDevice;
  return *device;
}

LONG VolumeToHundredthsDb(int percent) {
  if (percent <= 0) return DSBVOLUME_MIN;
  if (percent >= 100) return DSBVOLUME_MAX;
  return std::max<LONG>(DSBVOLUME_MIN,
                        static_cast<LONG>(std::lround(2000.0 * std::log10(percent / 100.0))));
}

void DirectSoundDevice::ReleaseDevice() {
  if (listener != nullptr) listener->Release();
  if (primary != nullptr) primary->Release();
  if (device != nullptr) device->Release();
  listener = nullptr;
  primary = nullptr;
  device = nullptr;
}

int DirectSoundDevice::Open(DWORD freq, DWORD flags, HWND window) {
  if (FAILED(create(nullptr, &device, nullptr))) {
    device = nullptr;
    return BASS_ERROR_DEVICE;
  }
  const HWND owner = window != nullptr ? window : GetDesktopWindow();
  DSBUFFERDESC desc{};
  desc.dwSize = sizeof desc;
  desc.dwFlags = DSBCAPS_PRIMARYBUFFER | ((flags & BASS_DEVICE_3D) ? DSBCAPS_CTRL3D : 0);
  if (FAILED(device->SetCooperativeLevel(owner, DSSCL_PRIORITY)) ||
      FAILED(device->CreateSoundBuffer(&desc, &primary, nullptr))) {
    primary = nullptr;
    ReleaseDevice();
    return BASS_ERROR_DEVICE;
  }
  WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, freq, freq * 4, 4, 16, 0};
  primary->SetFormat(&format);  // a device that keeps its own rate still plays
  if ((flags & BASS_DEVICE_3D) &&
      FAILED(primary->QueryInterface(IID_IDirectSound3DListener,
                                     reinterpret_cast<void**>(&listener)))) {
    listener = nullptr;
    ReleaseDevice();
    return BASS_ERROR_NO3D;
  }
  return BASS_OK;
}

void DirectSoundDevice::Close() { ReleaseDevice(); }

void DirectSoundDevice::ApplyVolume(SoundTable& t) {
  const LONG level = VolumeToHundredthsDb(t.volume);
  for (auto& [handle, ch] : t.channels) Ds(ch.voice).buffer->SetVolume(level);
  for (auto& [handle, st] : t.streams) Ds(st.voice).buffer->SetVolume(level);
}

AudioVector DirectSoundDevice::ListenerPosition() const {
  D3DVECTOR at{};
  if (listener != nullptr) listener->GetPosition(&at);
  return AudioVector{at.x, at.y, at.z};
}

void DirectSoundDevice::ApplyFactors(const SoundTable& t) {
  if (listener == nullptr) return;
  // World units per metre in the table; DirectSound counts metres per unit.
  listener->SetDistanceFactor(1.0f / t.distanceFactor, DS3D_DEFERRED);
  listener->SetRolloffFactor(std::min(t.rolloff, DS3D_MAXROLLOFFFACTOR), DS3D_DEFERRED);
  listener->SetDopplerFactor(std::min(t.doppler, DS3D_MAXDOPPLERFACTOR), DS3D_DEFERRED);
}

void DirectSoundDevice::PushSpatial(const SoundTable& /*t*/, SoundVoice& v) {
  IDirectSound3DBuffer* b = Ds(v).buffer3D;
  if (b == nullptr) return;
  const SoundSpatial& sp = v.spatial;
  const DWORD mode = sp.mode == BASS_3DMODE_RELATIVE ? DS3DMODE_HEADRELATIVE
                     : sp.mode == BASS_3DMODE_OFF    ? DS3DMODE_DISABLE
                                                     : DS3DMODE_NORMAL;
  b->SetMode(mode, DS3D_DEFERRED);
  b->SetPosition(sp.position.x, sp.position.y, sp.position.z, DS3D_DEFERRED);
  b->SetVelocity(sp.velocity.x, sp.velocity.y, sp.velocity.z, DS3D_DEFERRED);
  b->SetMinDistance(sp.minDistance, DS3D_DEFERRED);
  b->SetMaxDistance(sp.maxDistance > 0 ? std::max(sp.maxDistance, sp.minDistance)
                                       : DS3D_DEFAULTMAXDISTANCE,
                    DS3D_DEFERRED);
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

void DirectSoundDevice::Commit3D() {
  if (listener != nullptr) listener->CommitDeferredSettings();
}

}  // namespace dsound_backend

bool OpenAudioBackend(AudioFunctionTable& table) {
  using namespace dsound_backend;
  table = AudioFunctionTable{};
  DirectSoundDevice& d = TheDirectSoundDevice();
  {
    std::lock_guard<std::mutex> lock(TheSoundTable().mutex);
    if (d.library == nullptr) {
      d.library = LoadLibraryA("dsound.dll");
      if (d.library == nullptr) return false;  // no DirectSound: the saver runs silent
      d.create = platform::ProcAddress<decltype(d.create)>(d.library, "DirectSoundCreate8");
      if (d.create == nullptr) {
        FreeLibrary(d.library);
        d.library = nullptr;
        return false;
      }
    }
  }
  TheSoundTable().Attach(&d);
  FillAudioFunctionTable(table);
  return true;
}

bool CloseAudioBackend(AudioFunctionTable& table) {
  using namespace dsound_backend;
  table = AudioFunctionTable{};
  SoundTable& t = TheSoundTable();
  DirectSoundDevice& d = TheDirectSoundDevice();
  bool open = false;
  {
    std::lock_guard<std::mutex> lock(t.mutex);
    if (d.library == nullptr) return false;
    open = t.open;
  }
  if (open) t.Free();
  t.Detach();
  std::lock_guard<std::mutex> lock(t.mutex);
  FreeLibrary(d.library);
  d.library = nullptr;
  d.create = nullptr;
  return true;
}

bool AudioBackendLoaded() {
  std::lock_guard<std::mutex> lock(TheSoundTable().mutex);
  return dsound_backend::TheDirectSoundDevice().library != nullptr;
}
