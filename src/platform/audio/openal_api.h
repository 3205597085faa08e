// OpenAL Soft, loaded at run time. The product never links libopenal: the library is opened
// by name with dlopen and every function the back end calls is resolved into OpenAlApi.
// When the library or one of the core functions is missing, LoadOpenAlApi fails and the
// caller treats sound as unavailable.
//
//   OpenAlApi al;
//   std::string why;
//   if (LoadOpenAlApi(al, "libopenal.so.1", &why)) { ... al.alGenSources(1, &id); ... }
//   UnloadOpenAlApi(al);
//
// Internal to platform/audio: nothing outside this folder includes the OpenAL headers.
#pragma once
#define AL_NO_PROTOTYPES 1
#define ALC_NO_PROTOTYPES 1
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <string>

struct OpenAlApi {
  void* library = nullptr;  // dlopen handle; null while not loaded

  // Context and device (core ALC).
  LPALCOPENDEVICE alcOpenDevice = nullptr;
  LPALCCLOSEDEVICE alcCloseDevice = nullptr;
  LPALCCREATECONTEXT alcCreateContext = nullptr;
  LPALCDESTROYCONTEXT alcDestroyContext = nullptr;
  LPALCMAKECONTEXTCURRENT alcMakeContextCurrent = nullptr;
  LPALCGETERROR alcGetError = nullptr;
  LPALCISEXTENSIONPRESENT alcIsExtensionPresent = nullptr;
  LPALCGETPROCADDRESS alcGetProcAddress = nullptr;

  // Sources, buffers, listener (core AL).
  LPALGETERROR alGetError = nullptr;
  LPALDISTANCEMODEL alDistanceModel = nullptr;
  LPALDOPPLERFACTOR alDopplerFactor = nullptr;
  LPALSPEEDOFSOUND alSpeedOfSound = nullptr;
  LPALGENSOURCES alGenSources = nullptr;
  LPALDELETESOURCES alDeleteSources = nullptr;
  LPALGENBUFFERS alGenBuffers = nullptr;
  LPALDELETEBUFFERS alDeleteBuffers = nullptr;
  LPALBUFFERDATA alBufferData = nullptr;
  LPALSOURCEI alSourcei = nullptr;
  LPALSOURCEF alSourcef = nullptr;
  LPALSOURCE3F alSource3f = nullptr;
  LPALGETSOURCEI alGetSourcei = nullptr;
  LPALSOURCEPLAY alSourcePlay = nullptr;
  LPALSOURCESTOP alSourceStop = nullptr;
  LPALSOURCEPAUSE alSourcePause = nullptr;
  LPALSOURCEREWIND alSourceRewind = nullptr;
  LPALSOURCEQUEUEBUFFERS alSourceQueueBuffers = nullptr;
  LPALSOURCEUNQUEUEBUFFERS alSourceUnqueueBuffers = nullptr;
  LPALLISTENERF alListenerf = nullptr;
  LPALLISTENER3F alListener3f = nullptr;
  LPALGETLISTENERF alGetListenerf = nullptr;
  LPALGETLISTENER3F alGetListener3f = nullptr;

  // ALC_SOFT_loopback: a device that mixes only when asked (tests). Null when absent.
  LPALCLOOPBACKOPENDEVICESOFT alcLoopbackOpenDeviceSOFT = nullptr;
  LPALCISRENDERFORMATSUPPORTEDSOFT alcIsRenderFormatSupportedSOFT = nullptr;
  LPALCRENDERSAMPLESSOFT alcRenderSamplesSOFT = nullptr;
};

// Opens `libraryName` (a soname or a path) and resolves every core function. On failure the
// table is left empty (library null, every pointer null) and `why` says what was missing.
bool LoadOpenAlApi(OpenAlApi& api, const char* libraryName, std::string* why);

// Closes the library and empties the table. Safe on an empty table.
void UnloadOpenAlApi(OpenAlApi& api);
