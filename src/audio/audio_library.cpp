#include "audio/audio_library.h"

#include "platform/audio/audio_backend.h"

AudioFunctionTable g_audioFunctions;

void LoadAudioLibrary() {
  if (AudioBackendLoaded() && g_audioFunctions.BASS_Init != nullptr) return;
  OpenAudioBackend(g_audioFunctions);  // failure leaves the table empty
}

int UnloadAudioLibrary() { return CloseAudioBackend(g_audioFunctions) ? 1 : 0; }

bool AudioLibraryLoaded() { return AudioBackendLoaded(); }
