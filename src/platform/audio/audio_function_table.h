// The audio function table: one pointer per operation the audio system calls, in the calling
// convention of the closed audio library the product was written against, implemented here
// over OpenAL Soft (loaded at run time) with libvorbisfile for Ogg Vorbis and our own WAV
// reader. The system's own code (audio/) sees only this header and audio_backend.h.
//
//   AudioFunctionTable t;
//   if (OpenAudioBackend(t)) {               // dlopen + resolve; false leaves t empty
//     t.BASS_Init(1, 44100, BASS_DEVICE_3D, window, nullptr);
//     DWORD s = t.BASS_StreamCreateFile(TRUE, bytes, 0, size, 0);
//     t.BASS_ChannelPlay(s, TRUE);
//     ...
//     t.BASS_Free();
//     CloseAudioBackend(t);
//   }
//
// Handles: 0 is "none"; sample, channel and stream handles never repeat within a process.
// A stream or sample created "from memory" reads the caller's bytes in place (a stream while
// it plays): the caller keeps them valid until BASS_StreamFree / BASS_SampleFree.
// Units: volumes 0-100 (percent), distances in world units, angles in degrees (0-360),
// frequencies in Hz. Errors: a call that fails returns 0 (FALSE) and BASS_ErrorGetCode tells
// why (per thread). Calls may come from any thread; streams are refilled on a thread of the
// back end's own, so no caller ever waits for decoding.
#pragma once
#include "platform/os/types.h"

using HSAMPLE = DWORD;
using HSTREAM = DWORD;
using HCHANNEL = DWORD;

struct AudioVector {
  float x = 0, y = 0, z = 0;
};

// Flags and codes whose values are part of the calling convention.
constexpr DWORD BASS_DEVICE_3D = 4;          // BASS_Init: a device with 3D positioning
constexpr DWORD BASS_SAMPLE_LOOP = 4;        // loop the channel seamlessly
constexpr DWORD BASS_SAMPLE_3D = 8;          // a positioned (mono) sound
constexpr DWORD BASS_SAMPLE_OVER_VOL = 0x10000;   // no free channel: take the quietest
constexpr DWORD BASS_SAMPLE_OVER_POS = 0x20000;   // no free channel: take the longest playing
constexpr DWORD BASS_SAMPLE_OVER_DIST = 0x30000;  // no free channel: take the furthest away
constexpr DWORD BASS_SAMPLE_OVER_MASK = 0x30000;

constexpr DWORD BASS_ACTIVE_STOPPED = 0;
constexpr DWORD BASS_ACTIVE_PLAYING = 1;
constexpr DWORD BASS_ACTIVE_STALLED = 2;  // a stream waiting for data
constexpr DWORD BASS_ACTIVE_PAUSED = 3;

constexpr int BASS_3DMODE_NORMAL = 0;    // position in the world
constexpr int BASS_3DMODE_RELATIVE = 1;  // position relative to the listener
constexpr int BASS_3DMODE_OFF = 2;       // not positioned: heard at the listener

// Error codes. 21 is the one callers act on (a device without 3D); the others only explain.
enum AudioErrorCode : int {
  BASS_OK = 0,
  BASS_ERROR_MEM = 1,        // out of memory
  BASS_ERROR_HANDLE = 5,     // not a live handle of the right kind
  BASS_ERROR_FORMAT = 6,     // the sound data cannot be played (layout, channels)
  BASS_ERROR_INIT = 8,       // the device is not open
  BASS_ERROR_ALREADY = 14,   // the device is already open
  BASS_ERROR_NOCHAN = 18,    // every channel of the sample is busy and none may be taken
  BASS_ERROR_ILLPARAM = 20,  // an argument is out of range
  BASS_ERROR_NO3D = 21,      // no 3D support (device) or not a 3D channel
  BASS_ERROR_DEVICE = 23,    // no such device
  BASS_ERROR_NOTAVAIL = 37,  // not offered by this back end (e.g. reading from a file path)
  BASS_ERROR_FILEFORM = 41,  // the sound data is malformed or of an unknown format
  BASS_ERROR_UNKNOWN = -1,   // the audio library reported a failure
};

struct AudioFunctionTable {
  // Opens output `device` (1 = the first output device, -1 = the default) at `freq` Hz.
  // `window` and `guid` are accepted and unused.
  BOOL (*BASS_Init)(int device, DWORD freq, DWORD flags, HWND window, const void* guid) = nullptr;
  int (*BASS_ErrorGetCode)() = nullptr;
  BOOL (*BASS_Start)() = nullptr;  // resumes what BASS_Stop paused
  BOOL (*BASS_Stop)() = nullptr;   // pauses every channel
  BOOL (*BASS_Free)() = nullptr;   // frees every sample and stream and closes the device
  // Our own device's output gain in percent; the system mixer is never touched. -1 on error.
  int (*BASS_GetVolume)() = nullptr;
  BOOL (*BASS_SetVolume)(DWORD volume) = nullptr;
  // World units per metre (Doppler speed), distance roll-off, Doppler factor; a negative
  // value keeps the current one. Takes effect at BASS_Apply3D.
  BOOL (*BASS_Set3DFactors)(float distance, float rolloff, float doppler) = nullptr;
  void (*BASS_Apply3D)() = nullptr;  // applies every pending 3D change at once

  // `mem` must be TRUE: the file image is `file` + `offset`, `length` bytes. Ogg Vorbis or
  // RIFF WAVE. Flags: BASS_SAMPLE_LOOP, BASS_SAMPLE_3D.
  HSTREAM (*BASS_StreamCreateFile)(BOOL mem, const void* file, DWORD offset, DWORD length,
                                   DWORD flags) = nullptr;
  void (*BASS_StreamFree)(HSTREAM stream) = nullptr;
  // Decodes the whole file image once. `max` (1-65535) channels may play at once. Flags:
  // BASS_SAMPLE_LOOP, BASS_SAMPLE_3D, BASS_SAMPLE_OVER_*.
  HSAMPLE (*BASS_SampleLoad)(BOOL mem, const void* file, DWORD offset, DWORD length, DWORD max,
                             DWORD flags) = nullptr;
  // A channel to play the sample on: an idle one of its channels (unless `onlyNew`), else a
  // new one while fewer than `max` exist, else one taken by the BASS_SAMPLE_OVER_* rule.
  HCHANNEL (*BASS_SampleGetChannel)(HSAMPLE sample, BOOL onlyNew) = nullptr;
  BOOL (*BASS_SampleStop)(HSAMPLE sample) = nullptr;  // stops every channel of the sample
  void (*BASS_SampleFree)(HSAMPLE sample) = nullptr;

  // Channels: a sample channel or a stream.
  DWORD (*BASS_ChannelIsActive)(DWORD handle) = nullptr;  // BASS_ACTIVE_*
  BOOL (*BASS_ChannelPlay)(DWORD handle, BOOL restart) = nullptr;
  BOOL (*BASS_ChannelSetFlags)(DWORD handle, DWORD flags) = nullptr;  // BASS_SAMPLE_LOOP or 0
  // mode BASS_3DMODE_*; a minimum distance <= 0, a maximum distance < 0, angles < 0, volume
  // < 0 and mode -1 keep the current value. A maximum distance of 0 means no maximum (the
  // default); one below the minimum is raised to it. Angles 0-360, outside volume 0-100.
  // Takes effect at BASS_Apply3D. Only for channels of 3D samples and 3D streams.
  BOOL (*BASS_ChannelSet3DAttributes)(DWORD handle, int mode, float minDistance,
                                      float maxDistance, int insideAngle, int outsideAngle,
                                      int outsideVolume) = nullptr;
  // Null pointers keep the current value. An orientation of (0, 0, 0) radiates everywhere.
  BOOL (*BASS_ChannelSet3DPosition)(DWORD handle, const AudioVector* position,
                                    const AudioVector* orientation,
                                    const AudioVector* velocity) = nullptr;
};
