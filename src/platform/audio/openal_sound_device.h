// The sound table's device over OpenAL Soft (loaded at run time): one device and context per
// process, an OpenAL source per voice, a buffer per sample and a queue of buffers per stream.
// Shared by the openal_*.cpp files of this folder only; the table's mutex guards it all.
#pragma once
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/openal_api.h"
#include "platform/audio/sound_table.h"

namespace openal_backend {

struct AlSample : SoundDeviceData {
  ALuint buffer = 0;
};

struct AlVoice : SoundDeviceData {
  ALuint source = 0;
  // Streams only: all kStreamBufferCount buffers, and those not queued.
  ALenum format = 0;
  std::vector<ALuint> buffers;
  std::vector<ALuint> freeBuffers;
};

inline AlVoice& Al(const SoundVoice& v) { return static_cast<AlVoice&>(*v.device); }

class OpenAlDevice final : public SoundDevice {
 public:
  OpenAlApi al;
  AudioBackendOptions options;
  int loadCount = 0;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopbackDevice = false;

  int Open(DWORD freq, DWORD flags, HWND window) override;
  void Close() override;
  bool Has3D() const override { return true; }
  void ApplyVolume(SoundTable& t) override;
  AudioVector ListenerPosition() const override;
  void ApplyFactors(const SoundTable& t) override;
  void PushSpatial(const SoundTable& t, SoundVoice& v) override;
  void Commit3D() override {}  // OpenAL applies each setting as it is made

  int CreateSample(SoundSample& sample, std::vector<std::int16_t>&& pcm, int rate) override;
  void DestroySample(SoundSample& sample) override;
  int CreateChannel(const SoundTable& t, const SoundSample& sample, SoundChannel& ch) override;
  int CreateStream(const SoundTable& t, SoundStream& st) override;
  void DestroyVoice(SoundVoice& v) override;

  bool IsPlaying(const SoundVoice& v) override;
  void Play(SoundVoice& v) override;
  void Rewind(SoundVoice& v) override;
  void Pause(SoundVoice& v) override;
  void Halt(SoundVoice& v) override;
  void LoopChanged(SoundVoice& v) override;

  void RestartStream(SoundStream& st) override;
  void ResumeStream(SoundTable& t, SoundStream& st) override;
  void RefillStream(SoundTable& t, SoundStream& st) override;
  std::chrono::milliseconds RefillPeriod() const override { return std::chrono::milliseconds(10); }

 private:
  ALint SourceState(const SoundVoice& v) const;
};

OpenAlDevice& TheOpenAlDevice();

}  // namespace openal_backend
