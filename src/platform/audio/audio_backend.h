// Opening and closing the audio back end behind the audio function table, and the few seams
// tests use to run it without a sound card.
//
//   AudioFunctionTable table;
//   if (!OpenAudioBackend(table)) { /* no library: table stays empty, run silently */ }
//   ...
//   CloseAudioBackend(table);  // frees the device if still open, unloads, empties the table
//
// Tests:
//   SetAudioBackendOptions({.libraryName = "libnothere.so", .loopback = false});
//   SetAudioBackendOptions({.loopback = true});      // BASS_Init opens a loopback device
//   RenderAudioLoopback(out, frames);                // mix on demand: stereo float frames
#pragma once
#include <cstddef>

#include "platform/audio/audio_function_table.h"

// Frames per stream buffer; a stream keeps kStreamBufferCount of them queued.
constexpr std::size_t kStreamBufferFrames = 4096;
constexpr std::size_t kStreamBufferCount = 4;

#if defined(_WIN32)
#include "platform/win32/audio/audio_backend_win32.h"  // DirectSound
#else

// The library the product loads.
constexpr const char* kOpenAlLibraryName = "libopenal.so.1";

struct AudioBackendOptions {
  const char* libraryName = nullptr;  // null: kOpenAlLibraryName
  // BASS_Init opens an OpenAL Soft loopback device (ALC_SOFT_loopback): nothing is played,
  // the mix is produced only by RenderAudioLoopback, so a test sees exactly what would be heard.
  bool loopback = false;
};

// Process-wide; takes effect at the next OpenAudioBackend / BASS_Init. The default is the
// product's behaviour.
void SetAudioBackendOptions(const AudioBackendOptions& options);

// Loads the library and fills `table`. On failure `table` is left empty (every entry null).
// Opening twice without closing reuses the loaded library.
bool OpenAudioBackend(AudioFunctionTable& table);

// Frees the device when still open, unloads the library and empties `table`. Returns true when
// a library was unloaded, false when none was loaded.
bool CloseAudioBackend(AudioFunctionTable& table);

// True while the library is loaded; the count of successful loads in this process.
bool AudioBackendLoaded();
int AudioBackendLoadCount();

// Loopback device only: mixes `frames` stereo frames (interleaved float, -1..1) into `out`
// after refilling every playing stream, so a render of up to kStreamBufferFrames frames never
// starves a stream. Returns false when no loopback device is open.
bool RenderAudioLoopback(float* out, std::size_t frames);

// Sources currently playing (sample channels and streams), for checks on channel counts.
int AudioBackendPlayingCount();

#endif  // !_WIN32
