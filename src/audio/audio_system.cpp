#include "audio/audio_system.h"

#include "audio/audio_library.h"

namespace {

constexpr int kFirstOutputDevice = 1;
constexpr DWORD kOutputRate = 44100;

AudioVector ToAudio(Vec3 v) { return AudioVector{v.x, v.y, v.z}; }

}  // namespace

AudioSystem::~AudioSystem() {
  // A process that ends without StopSound must not leave the refill thread running while
  // static destructors tear the library down.
  if (deviceOpen_) Close();
}

void AudioSystem::Init(HWND window) {
  if (deviceOpen_) return;  // already open: a second Init must not lose the open device
  LoadAudioLibrary();
  const AudioFunctionTable& f = g_audioFunctions;
  if (f.BASS_Init != nullptr && f.BASS_Init(kFirstOutputDevice, kOutputRate, BASS_DEVICE_3D,
                                            window, nullptr)) {
    deviceOpen_ = true;
    f.BASS_Start();
    const int current = f.BASS_GetVolume();
    if (current >= 0 && current <= 100) savedOutputVolume_ = static_cast<std::uint8_t>(current);
    SetVolume(volume_);
  } else if (f.BASS_ErrorGetCode != nullptr && f.BASS_ErrorGetCode() == BASS_ERROR_NO3D) {
    has3D_ = 0;  // no retry without 3D: the device stays closed
  } else {
    available_ = 0;
  }
  if (f.BASS_Set3DFactors != nullptr) f.BASS_Set3DFactors(-1.0f, 1.0f, -1.0f);
  if (f.BASS_Apply3D != nullptr) f.BASS_Apply3D();
}

void AudioSystem::SetVolume(std::uint8_t v) {
  if (!available_) return;
  volume_ = v;
  if (g_audioFunctions.BASS_SetVolume != nullptr) g_audioFunctions.BASS_SetVolume(v);
}

int AudioSystem::CreateStreamFromMemory(const void* data, DWORD length, DWORD flags) {
  StreamEntry entry;
  if (g_audioFunctions.BASS_StreamCreateFile != nullptr)
    entry.stream = g_audioFunctions.BASS_StreamCreateFile(TRUE, data, 0, length, flags);
  entry.valid = entry.stream != 0;
  streams_.push_back(entry);
  return static_cast<int>(streams_.size()) - 1;
}

int AudioSystem::LoadSampleFromMemory(const void* data, DWORD length, DWORD flags) {
  SampleEntry entry;
  if (g_audioFunctions.BASS_SampleLoad != nullptr)
    entry.sample = g_audioFunctions.BASS_SampleLoad(TRUE, data, 0, length, 1, flags);
  entry.valid = entry.sample != 0;
  samples_.push_back(entry);
  return static_cast<int>(samples_.size()) - 1;
}

AudioSystem::SampleEntry* AudioSystem::ValidSample(int index) {
  if (index < 0 || index >= sampleCount()) return nullptr;
  SampleEntry& e = samples_[static_cast<std::size_t>(index)];
  return e.valid ? &e : nullptr;
}

AudioSystem::StreamEntry* AudioSystem::ValidStream(int index) {
  if (index < 0 || index >= streamCount()) return nullptr;
  StreamEntry& e = streams_[static_cast<std::size_t>(index)];
  return e.valid ? &e : nullptr;
}

void AudioSystem::PlayStream(int index, bool loop) {
  StreamEntry* e = ValidStream(index);
  const AudioFunctionTable& f = g_audioFunctions;
  if (e == nullptr || f.BASS_ChannelPlay == nullptr) return;
  f.BASS_ChannelPlay(e->stream, TRUE);
  f.BASS_ChannelSetFlags(e->stream, loop ? BASS_SAMPLE_LOOP : 0);
}

void AudioSystem::PlaySample(int index, bool loop) {
  SampleEntry* e = ValidSample(index);
  const AudioFunctionTable& f = g_audioFunctions;
  if (e == nullptr || f.BASS_ChannelPlay == nullptr) return;
  if (e->channel != 0 && f.BASS_ChannelIsActive(e->channel) != BASS_ACTIVE_STOPPED) return;
  e->channel = f.BASS_SampleGetChannel(e->sample, FALSE);
  f.BASS_ChannelPlay(e->channel, TRUE);
  f.BASS_ChannelSetFlags(e->channel, loop ? BASS_SAMPLE_LOOP : 0);
}

void AudioSystem::SetSample3DAttributes(int index, float minDistance, float maxDistance,
                                        int insideAngle, int outsideAngle, int outsideVolume) {
  SampleEntry* e = ValidSample(index);
  const AudioFunctionTable& f = g_audioFunctions;
  if (e == nullptr || f.BASS_ChannelSet3DAttributes == nullptr) return;
  f.BASS_ChannelSet3DAttributes(e->channel, BASS_3DMODE_NORMAL, minDistance, maxDistance,
                                insideAngle, outsideAngle, outsideVolume);
  f.BASS_Apply3D();
}

void AudioSystem::SetSamplePosition(int index, Vec3 position, Vec3 velocity) {
  SampleEntry* e = ValidSample(index);
  const AudioFunctionTable& f = g_audioFunctions;
  if (e == nullptr || f.BASS_ChannelSet3DPosition == nullptr) return;
  e->position = position;
  e->velocity = velocity;
  const AudioVector p = ToAudio(position);
  const AudioVector v = ToAudio(velocity);
  f.BASS_ChannelSet3DPosition(e->channel, &p, nullptr, &v);
  f.BASS_Apply3D();
}

void AudioSystem::Close() {
  if (!available_) return;  // the library stays loaded until the process ends
  const AudioFunctionTable& f = g_audioFunctions;
  SetVolume(savedOutputVolume_);
  for (const SampleEntry& e : samples_) {
    if (f.BASS_SampleStop != nullptr) f.BASS_SampleStop(e.sample);
    if (f.BASS_SampleFree != nullptr) f.BASS_SampleFree(e.sample);
  }
  for (const StreamEntry& e : streams_) {
    if (f.BASS_StreamFree != nullptr) f.BASS_StreamFree(e.stream);
  }
  if (f.BASS_Stop != nullptr) f.BASS_Stop();
  if (f.BASS_Free != nullptr) f.BASS_Free();
  UnloadAudioLibrary();
  deviceOpen_ = false;
  available_ = 0;
}
