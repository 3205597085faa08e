// The audio library, loaded at run time, and its function table.
//
// The product does not link its audio library: LoadAudioLibrary opens it by name (OpenAL Soft,
// "libopenal.so.1", with Ogg Vorbis and WAV decoding on top) and fills g_audioFunctions, the
// one table through which AudioSystem makes every audio call. When the library cannot be
// loaded the table stays empty (every entry null) and the saver runs silently; nothing is
// reported to the user. UnloadAudioLibrary empties the table and unloads the library.
//
// On this platform the library is a system library, so no copy of it is written anywhere.
#pragma once
#include "platform/audio/audio_function_table.h"

// Filled by LoadAudioLibrary, emptied by UnloadAudioLibrary. Check an entry before calling it.
extern AudioFunctionTable g_audioFunctions;

// Loads the library and fills g_audioFunctions; a second call while loaded changes nothing.
void LoadAudioLibrary();

// Frees the audio device if still open, unloads the library and empties the table. Returns
// nonzero when a loaded library was unloaded, 0 when none was loaded.
int UnloadAudioLibrary();

// True while the library is loaded.
bool AudioLibraryLoaded();
