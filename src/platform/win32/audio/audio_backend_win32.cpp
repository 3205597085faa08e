// Sound on Windows is not carried yet: the table stays empty, which the audio system takes
// as "no audio library" and runs silent, as on a machine without a sound device.
#include "platform/audio/audio_backend.h"

bool OpenAudioBackend(AudioFunctionTable& table) {
  table = AudioFunctionTable{};
  return false;
}

bool CloseAudioBackend(AudioFunctionTable& table) {
  table = AudioFunctionTable{};
  return false;
}

bool AudioBackendLoaded() { return false; }
