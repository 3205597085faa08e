// The audio function table on Windows, over DirectSound loaded at run time (dsound.dll):
// a machine without it, or without an output device, runs silent.
#pragma once

#include "platform/audio/audio_function_table.h"

bool OpenAudioBackend(AudioFunctionTable& table);
bool CloseAudioBackend(AudioFunctionTable& table);
bool AudioBackendLoaded();
