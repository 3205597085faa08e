// Internal state of the DirectSound back end behind the audio function table on Windows:
// one device per process, its samples, sample channels and streams, and the refill thread.
// Shared by the dsound_*.cpp files of this folder only.
//
// Locking: every table function takes `mutex` for its whole body; the refill thread takes it
// for one pass at a time. Helpers named *Locked expect it held. 3D changes are made
// deferred and reach the mix together at BASS_Apply3D (the listener's commit), as DirectSound
// itself works.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/pcm_source.h"
#include "platform/win32/win32_sdk.h"

#include <mmsystem.h>
#include <dsound.h>

namespace dsound_backend {

struct Spatial {
  int mode = BASS_3DMODE_NORMAL;
  float minDistance = 1.0f;
  float maxDistance = 0.0f;  // 0: no maximum
  int insideAngle = 360;
  int outsideAngle = 360;
  int outsideVolume = 100;
  AudioVector orientation;  // (0, 0, 0): radiates in every direction
};

// One DirectSound buffer: a sample's channel or a stream's ring.
struct Voice {
  IDirectSoundBuffer* buffer = nullptr;
  IDirectSound3DBuffer* buffer3D = nullptr;  // null unless 3D
  bool loop = false;
  bool pausedByStop = false;
  Spatial spatial;
};

struct Sample {
  std::vector<std::int16_t> pcm;  // interleaved
  int channels = 1;
  int rate = 44100;
  DWORD flags = 0;
  DWORD maxChannels = 1;
  std::vector<HCHANNEL> channelHandles;  // in creation order
};

struct Channel {
  HSAMPLE sample = 0;
  Voice voice;
  std::uint64_t startedAt = 0;  // play serial, for "longest playing"
};

struct Stream {
  std::unique_ptr<PcmSource> pcm;
  Voice voice;
  DWORD ringBytes = 0;
  DWORD writeAt = 0;            // next byte of the ring to fill
  bool wantPlay = false;        // started and not yet played out
  bool exhausted = false;       // the source reached its end without looping
  DWORD silenceWritten = 0;     // bytes of silence after the end; a whole ring = played out
  std::vector<std::int16_t> scratch;
};

struct State {
  std::mutex mutex;
  HMODULE library = nullptr;
  HRESULT(WINAPI* create)(LPCGUID, IDirectSound8**, IUnknown*) = nullptr;

  IDirectSound8* device = nullptr;
  IDirectSoundBuffer* primary = nullptr;
  IDirectSound3DListener* listener = nullptr;
  bool outputStopped = false;
  int volume = 100;  // our own output gain, percent

  std::map<HSAMPLE, Sample> samples;
  std::map<HCHANNEL, Channel> channels;
  std::map<HSTREAM, Stream> streams;
  DWORD nextSerial = 1;
  std::uint64_t playSerial = 0;

  std::thread refillThread;
  std::condition_variable refillWake;
  bool refillStop = false;
};

State& Backend();

constexpr DWORD kKindSample = 0x40000000u;
constexpr DWORD kKindChannel = 0x80000000u;
constexpr DWORD kKindStream = 0xC0000000u;
constexpr DWORD kKindMask = 0xC0000000u;
DWORD NewHandleLocked(State& s, DWORD kind);

BOOL Fail(int code);  // sets the calling thread's error code, returns FALSE
void Succeed();

// A buffer for `frames` frames of 16-bit PCM, with volume and (when is3D) 3D control, at the
// device's current gain; null on failure with the error code set.
bool CreateVoiceLocked(State& s, int channels, int rate, DWORD bytes, bool is3D, Voice& out);
void ReleaseVoice(Voice& voice);
LONG VolumeToHundredthsDb(int percent);
void PushSpatialLocked(Voice& voice, const Spatial& sp);  // deferred until Apply3D
Voice* FindVoiceLocked(State& s, DWORD handle);

void RefillStreamLocked(State& s, Stream& st);
void DestroySampleLocked(State& s, HSAMPLE handle);
void StartRefillThread(State& s);
void StopRefillThread(State& s);  // called without the mutex held

// The table's entries.
BOOL Init(int device, DWORD freq, DWORD flags, HWND window, const void* guid);
int ErrorGetCode();
BOOL Start();
BOOL Stop();
BOOL Free();
int GetVolume();
BOOL SetVolume(DWORD volume);
BOOL Set3DFactors(float distance, float rolloff, float doppler);
void Apply3D();
HSTREAM StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);
void StreamFree(HSTREAM stream);
HSAMPLE SampleLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD max,
                   DWORD flags);
HCHANNEL SampleGetChannel(HSAMPLE sample, BOOL onlyNew);
BOOL SampleStop(HSAMPLE sample);
void SampleFree(HSAMPLE sample);
DWORD ChannelIsActive(DWORD handle);
BOOL ChannelPlay(DWORD handle, BOOL restart);
BOOL ChannelSetFlags(DWORD handle, DWORD flags);
BOOL ChannelSet3DAttributes(DWORD handle, int mode, float minDistance, float maxDistance,
                            int insideAngle, int outsideAngle, int outsideVolume);
BOOL ChannelSet3DPosition(DWORD handle, const AudioVector* position,
                          const AudioVector* orientation, const AudioVector* velocity);

}  // namespace dsound_backend
