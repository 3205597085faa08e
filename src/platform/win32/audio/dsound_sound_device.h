// The sound table's device over DirectSound (dsound.dll, loaded at run time): a secondary
// buffer per voice (a copy of the sample for each of its channels, a ring for a stream) and
// the primary buffer's listener for 3D. 3D changes are made deferred and reach the mix
// together at the listener's commit, as DirectSound itself works. Shared by the dsound_*.cpp
// files of this folder only; the table's mutex guards it all.
#pragma once
#include <vector>

#include "platform/audio/sound_table.h"
#include "platform/win32/win32_sdk.h"

#include <mmsystem.h>
#include <dsound.h>

namespace dsound_backend {

struct DsSample : SoundDeviceData {
  std::vector<std::int16_t> pcm;  // interleaved, copied into each channel's buffer
  int rate = 44100;
};

struct DsVoice : SoundDeviceData {
  IDirectSoundBuffer* buffer = nullptr;
  IDirectSound3DBuffer* buffer3D = nullptr;  // null unless 3D
  // Streams only: the ring, the next byte of it to fill, and the bytes of silence written
  // after the end (a whole ring of them: played out).
  DWORD ringBytes = 0;
  DWORD writeAt = 0;
  DWORD silenceWritten = 0;
};

inline DsVoice& Ds(const SoundVoice& v) { return static_cast<DsVoice&>(*v.device); }

class DirectSoundDevice final : public SoundDevice {
 public:
  HMODULE library = nullptr;
  HRESULT(WINAPI* create)(LPCGUID, IDirectSound8**, IUnknown*) = nullptr;
  IDirectSound8* device = nullptr;
  IDirectSoundBuffer* primary = nullptr;
  IDirectSound3DListener* listener = nullptr;

  int Open(DWORD freq, DWORD flags, HWND window) override;
  void Close() override;
  bool Has3D() const override { return listener != nullptr; }
  void ApplyVolume(SoundTable& t) override;
  AudioVector ListenerPosition() const override;
  void ApplyFactors(const SoundTable& t) override;
  void PushSpatial(const SoundTable& t, SoundVoice& v) override;
  void Commit3D() override;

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
  // A ring holds kStreamBufferCount blocks; a pass every 20 ms keeps it well ahead.
  std::chrono::milliseconds RefillPeriod() const override { return std::chrono::milliseconds(20); }

 private:
  // A buffer for `bytes` of 16-bit PCM with volume (and, when is3D, 3D) control at the
  // output's gain; BASS_OK or the error code.
  int CreateVoice(const SoundTable& t, int channels, int rate, DWORD bytes, bool is3D,
                  DsVoice& out);
  void ReleaseDevice();
};

DirectSoundDevice& TheDirectSoundDevice();
LONG VolumeToHundredthsDb(int percent);

}  // namespace dsound_backend
