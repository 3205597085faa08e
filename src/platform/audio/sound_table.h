// The bookkeeping behind the audio function table, the same over every sound API: samples,
// their channels and streams by handle, the handle kinds, the per-thread error code, the
// output's volume and 3D factors, what BASS_Stop paused, each voice's 3D settings until
// BASS_Apply3D, and the thread that keeps streams fed. What the sound API itself does (open
// the output, make and play voices, fill a stream's buffers) is a SoundDevice's.
//
//   SoundTable& t = TheSoundTable();
//   t.Attach(&device);                  // the library is loaded: calls may reach the device
//   FillAudioFunctionTable(table);      // every entry calls TheSoundTable()
//   ...
//   t.Detach();                         // after BASS_Free: the library is about to go
//
// Locking: every entry takes `mutex` for its whole body and the refill thread takes it for
// one pass at a time, so a SoundDevice is only ever called with it held.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/audio/audio_backend.h"  // kStreamBufferFrames, kStreamBufferCount
#include "platform/audio/audio_function_table.h"
#include "platform/audio/pcm_source.h"

// What a device keeps for one sample or voice (a buffer, a source); the device's own type.
struct SoundDeviceData {
  virtual ~SoundDeviceData() = default;
};

// 3D settings of one voice, as the caller last set them; pushed to the device at BASS_Apply3D.
struct SoundSpatial {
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

// What a sample channel and a stream have in common: one voice of the device.
struct SoundVoice {
  std::unique_ptr<SoundDeviceData> device;
  bool is3D = false;
  bool loop = false;
  bool pausedByStop = false;  // BASS_Start resumes it
  SoundSpatial spatial;
};

struct SoundSample {
  std::unique_ptr<SoundDeviceData> device;  // the decoded sound, as the device holds it
  int channels = 1;
  DWORD flags = 0;
  DWORD maxChannels = 1;
  std::vector<HCHANNEL> channelHandles;  // in creation order
};

struct SoundChannel {
  HSAMPLE sample = 0;
  SoundVoice voice;
  std::uint64_t startedAt = 0;  // play serial, for "longest playing"
};

struct SoundStream {
  std::unique_ptr<PcmSource> pcm;
  SoundVoice voice;
  std::vector<std::int16_t> scratch;  // kStreamBufferFrames frames, for DecodeStreamLocked
  bool wantPlay = false;   // started and not yet played out
  bool exhausted = false;  // the last decode reached the end without looping
};

class SoundTable;

// What one sound API does for the table. Every call is made with the table's mutex held.
// Calls returning int return BASS_OK or the error code to report.
class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  // The output, opened at `freq` Hz (the table has checked the arguments).
  virtual int Open(DWORD freq, DWORD flags, HWND window) = 0;
  virtual void Close() = 0;
  virtual bool Has3D() const = 0;  // false: BASS_Set3DFactors reports BASS_ERROR_NO3D
  virtual void ApplyVolume(SoundTable& t) = 0;  // t.volume changed
  virtual AudioVector ListenerPosition() const = 0;
  // BASS_Apply3D: the factors when they changed, then each changed voice, then the commit.
  virtual void ApplyFactors(const SoundTable& t) = 0;
  virtual void PushSpatial(const SoundTable& t, SoundVoice& v) = 0;
  virtual void Commit3D() = 0;

  // Samples: the whole decoded sound (interleaved), kept in sample.device.
  virtual int CreateSample(SoundSample& sample, std::vector<std::int16_t>&& pcm, int rate) = 0;
  virtual void DestroySample(SoundSample& sample) = 0;
  // A voice playing `sample`, kept in ch.voice.device.
  virtual int CreateChannel(const SoundTable& t, const SoundSample& sample, SoundChannel& ch) = 0;
  // A voice fed from st.pcm, kept in st.voice.device, ready to play from the first frame.
  virtual int CreateStream(const SoundTable& t, SoundStream& st) = 0;
  virtual void DestroyVoice(SoundVoice& v) = 0;

  // Sample channels.
  virtual bool IsPlaying(const SoundVoice& v) = 0;
  virtual void Play(SoundVoice& v) = 0;    // from where it stands; v.loop decides looping
  virtual void Rewind(SoundVoice& v) = 0;  // back to the first frame
  virtual void Pause(SoundVoice& v) = 0;   // BASS_Stop: resumed by Play
  virtual void Halt(SoundVoice& v) = 0;    // stopped; the next Play starts from the beginning
  virtual void LoopChanged(SoundVoice& v) = 0;

  // Streams. Restart: the source was just rewound; drop what is queued. Resume: play on
  // (first start, or after BASS_Stop). Refill: keep the buffers ahead of the output and
  // clear st.wantPlay once the stream has played out.
  virtual void RestartStream(SoundStream& st) = 0;
  virtual void ResumeStream(SoundTable& t, SoundStream& st) = 0;
  virtual void RefillStream(SoundTable& t, SoundStream& st) = 0;
  virtual std::chrono::milliseconds RefillPeriod() const = 0;
};

class SoundTable {
 public:
  std::mutex mutex;

  bool open = false;           // between a successful BASS_Init and BASS_Free
  bool outputStopped = false;  // between BASS_Stop and BASS_Start
  int volume = 100;            // our own output gain, percent
  float distanceFactor = 1.0f; // world units per metre
  float rolloff = 1.0f;
  float doppler = 1.0f;
  bool factorsDirty = false;

  std::map<HSAMPLE, SoundSample> samples;
  std::map<HCHANNEL, SoundChannel> channels;
  std::map<HSTREAM, SoundStream> streams;

  // The device calls reach; null while no library is loaded (BASS_Init: BASS_ERROR_INIT).
  void Attach(SoundDevice* device);
  void Detach();
  bool Attached();

  // The table's entries (audio_function_table.h says what each does).
  BOOL Init(int device, DWORD freq, DWORD flags, HWND window, const void* guid);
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

  // Handle kinds live in the top two bits, so a handle of one kind is never taken for another.
  static constexpr DWORD kKindSample = 0x40000000u;
  static constexpr DWORD kKindChannel = 0x80000000u;
  static constexpr DWORD kKindStream = 0xC0000000u;
  static constexpr DWORD kKindMask = 0xC0000000u;

 private:
  DWORD NewHandleLocked(DWORD kind);
  void HaltLocked(SoundVoice& v);
  void DestroySampleLocked(HSAMPLE handle);
  void DestroyEverythingLocked();
  HCHANNEL PickVictimLocked(const SoundSample& sample);
  float DistanceToListenerLocked(const SoundChannel& ch);
  SoundVoice* FindVoiceLocked(DWORD handle);
  void StartRefillThread();
  void StopRefillThread();  // called without the mutex held

  SoundDevice* device_ = nullptr;
  DWORD nextSerial_ = 1;
  std::uint64_t playSerial_ = 0;
  std::thread refillThread_;
  std::condition_variable refillWake_;
  bool refillStop_ = false;
};

// The process's table, never destroyed: an audio system closed from a static destructor
// still finds it, and no joinable thread is ever destroyed at exit.
SoundTable& TheSoundTable();

// Points every entry of `table` at TheSoundTable().
void FillAudioFunctionTable(AudioFunctionTable& table);

// The calling thread's last error code (BASS_ErrorGetCode); SoundFail sets it and returns
// FALSE (0), SoundSucceed clears it.
int SoundErrorCode();
BOOL SoundFail(int code);
void SoundSucceed();

// Decodes up to `frames` (at most kStreamBufferFrames) frames into st.scratch, going on from
// the first frame when the stream loops. Returns the frames decoded; sets st.exhausted at the
// end of a stream that does not loop (or of a looping one that yields nothing after a rewind).
std::size_t DecodeStreamLocked(SoundStream& st, std::size_t frames);
