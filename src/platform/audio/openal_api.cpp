#include "platform/audio/openal_api.h"

#include <dlfcn.h>

namespace {

template <typename Fn>
bool Resolve(void* library, const char* name, Fn& out, std::string* why) {
  out = reinterpret_cast<Fn>(dlsym(library, name));
  if (out == nullptr && why != nullptr) *why = std::string("missing function ") + name;
  return out != nullptr;
}

}  // namespace

bool LoadOpenAlApi(OpenAlApi& api, const char* libraryName, std::string* why) {
  api = OpenAlApi{};
  if (libraryName == nullptr || libraryName[0] == '\0') {
    if (why) *why = "no library name";
    return false;
  }
  void* library = dlopen(libraryName, RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    if (why) {
      const char* text = dlerror();
      *why = text ? text : "cannot load the library";
    }
    return false;
  }
  OpenAlApi t;
  t.library = library;
  const bool ok =
      Resolve(library, "alcOpenDevice", t.alcOpenDevice, why) &&
      Resolve(library, "alcCloseDevice", t.alcCloseDevice, why) &&
      Resolve(library, "alcCreateContext", t.alcCreateContext, why) &&
      Resolve(library, "alcDestroyContext", t.alcDestroyContext, why) &&
      Resolve(library, "alcMakeContextCurrent", t.alcMakeContextCurrent, why) &&
      Resolve(library, "alcGetError", t.alcGetError, why) &&
      Resolve(library, "alcIsExtensionPresent", t.alcIsExtensionPresent, why) &&
      Resolve(library, "alcGetProcAddress", t.alcGetProcAddress, why) &&
      Resolve(library, "alGetError", t.alGetError, why) &&
      Resolve(library, "alDistanceModel", t.alDistanceModel, why) &&
      Resolve(library, "alDopplerFactor", t.alDopplerFactor, why) &&
      Resolve(library, "alSpeedOfSound", t.alSpeedOfSound, why) &&
      Resolve(library, "alGenSources", t.alGenSources, why) &&
      Resolve(library, "alDeleteSources", t.alDeleteSources, why) &&
      Resolve(library, "alGenBuffers", t.alGenBuffers, why) &&
      Resolve(library, "alDeleteBuffers", t.alDeleteBuffers, why) &&
      Resolve(library, "alBufferData", t.alBufferData, why) &&
      Resolve(library, "alSourcei", t.alSourcei, why) &&
      Resolve(library, "alSourcef", t.alSourcef, why) &&
      Resolve(library, "alSource3f", t.alSource3f, why) &&
      Resolve(library, "alGetSourcei", t.alGetSourcei, why) &&
      Resolve(library, "alSourcePlay", t.alSourcePlay, why) &&
      Resolve(library, "alSourceStop", t.alSourceStop, why) &&
      Resolve(library, "alSourcePause", t.alSourcePause, why) &&
      Resolve(library, "alSourceRewind", t.alSourceRewind, why) &&
      Resolve(library, "alSourceQueueBuffers", t.alSourceQueueBuffers, why) &&
      Resolve(library, "alSourceUnqueueBuffers", t.alSourceUnqueueBuffers, why) &&
      Resolve(library, "alListenerf", t.alListenerf, why) &&
      Resolve(library, "alListener3f", t.alListener3f, why) &&
      Resolve(library, "alGetListenerf", t.alGetListenerf, why) &&
      Resolve(library, "alGetListener3f", t.alGetListener3f, why);
  if (!ok) {
    dlclose(library);
    return false;
  }
  // Extension entry points come from the library's own lookup; absent ones stay null.
  if (t.alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    t.alcLoopbackOpenDeviceSOFT = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        t.alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    t.alcIsRenderFormatSupportedSOFT = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        t.alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    t.alcRenderSamplesSOFT = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
        t.alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  }
  api = t;
  return true;
}

void UnloadOpenAlApi(OpenAlApi& api) {
  if (api.library != nullptr) dlclose(api.library);
  api = OpenAlApi{};
}
