// Internal state of the OpenAL back end behind the audio function table: one device per
// process, its samples, sample channels and streams, and the refill thread. Shared by the
// openal_*.cpp files of this folder only.
//
// Locking: every table function takes `mutex` for its whole body; the refill thread takes it
// for one refill pass at a time. Helpers named *Locked expect it held.
#pragma once
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/openal_api.h"
#include "platform/audio/pcm_source.h"

namespace openal_backend {

// 3D settings of one source, pushed to OpenAL at BASS_Apply3D.
struct Spatial {
  int mode = BASS_3DMODE_NORMAL;
  float minDistance = 1.0f;
  float maxDistance = 0.0f;  // 0: no maximum
  int insideAngle = 360;
  int outsideAngle = 360;
  int outsideVolume = 100;
  AudioVector position;
  AudioVector orientation;  // (0, 0, 0): radiates in every direction
  AudioVector velocity;
  bool dirty = false;
};

struct Sample {
  ALuint buffer = 0;
  int channels = 1;
  DWORD flags = 0;
  DWORD maxChannels = 1;
  std::vector<HCHANNEL> channelHandles;  // in creation order
};

struct Channel {
  HSAMPLE sample = 0;
  ALuint source = 0;
  bool is3D = false;
  bool loop = false;
  bool pausedByStop = false;
  std::uint64_t startedAt = 0;  // play serial, for "longest playing"
  Spatial spatial;
};

struct Stream {
  std::unique_ptr<PcmSource> pcm;
  ALuint source = 0;
  ALenum format = 0;
  std::vector<ALuint> buffers;      // all kStreamBufferCount buffers
  std::vector<ALuint> freeBuffers;  // not queued
  std::vector<std::int16_t> scratch;
  bool is3D = false;
  bool loop = false;
  bool wantPlay = false;       // started and not yet finished
  bool pausedByStop = false;
  bool exhausted = false;      // the last decode reached the end without looping
  Spatial spatial;
};

struct State {
  std::mutex mutex;
  OpenAlApi al;
  AudioBackendOptions options;
  int loadCount = 0;

  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool loopbackDevice = false;
  bool outputStopped = false;
  float gain = 1.0f;  // our own output gain (listener gain)

  float distanceFactor = 1.0f;  // metres per world unit
  float rolloff = 1.0f;
  float doppler = 1.0f;
  bool factorsDirty = false;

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

// Handle kinds live in the top two bits, so a handle of one kind is never taken for another.
constexpr DWORD kKindSample = 0x40000000u;
constexpr DWORD kKindChannel = 0x80000000u;
constexpr DWORD kKindStream = 0xC0000000u;
constexpr DWORD kKindMask = 0xC0000000u;
DWORD NewHandleLocked(State& s, DWORD kind);

// Sets the calling thread's error code and returns FALSE (0).
BOOL Fail(int code);
void Succeed();

// Writes one source's 3D settings (or the "not positioned" settings) to OpenAL.
void PushSpatialLocked(State& s, ALuint source, bool is3D, const Spatial& sp);

// Streams: refill and free (openal_streams.cpp).
void RefillStreamLocked(State& s, Stream& st);
void DestroyStreamLocked(State& s, Stream& st);
void StartRefillThread(State& s);
void StopRefillThread(State& s);  // called without the mutex held

// Sample channels and samples (openal_samples.cpp).
void DestroySampleLocked(State& s, HSAMPLE handle);

// The table's entries, by file.
// openal_device.cpp
BOOL Init(int device, DWORD freq, DWORD flags, HWND window, const void* guid);
int ErrorGetCode();
BOOL Start();
BOOL Stop();
BOOL Free();
int GetVolume();
BOOL SetVolume(DWORD volume);
BOOL Set3DFactors(float distance, float rolloff, float doppler);
void Apply3D();
// openal_streams.cpp
HSTREAM StreamCreateFile(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD flags);
void StreamFree(HSTREAM stream);
// openal_samples.cpp
HSAMPLE SampleLoad(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD max,
                   DWORD flags);
HCHANNEL SampleGetChannel(HSAMPLE sample, BOOL onlyNew);
BOOL SampleStop(HSAMPLE sample);
void SampleFree(HSAMPLE sample);
// openal_channels.cpp
DWORD ChannelIsActive(DWORD handle);
BOOL ChannelPlay(DWORD handle, BOOL restart);
BOOL ChannelSetFlags(DWORD handle, DWORD flags);
BOOL ChannelSet3DAttributes(DWORD handle, int mode, float minDistance, float maxDistance,
                            int insideAngle, int outsideAngle, int outsideVolume);
BOOL ChannelSet3DPosition(DWORD handle, const AudioVector* position,
                          const AudioVector* orientation, const AudioVector* velocity);

}  // namespace openal_backend
