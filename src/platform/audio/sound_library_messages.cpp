#include "platform/audio/sound_library_messages.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

namespace platform {
namespace {

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void* g_alsa = nullptr;
int g_userLog = -1;  // whether the user set ALSOFT_LOGLEVEL; -1 until first asked

}  // namespace

void SilenceSoundLibraryMessages() {
  if (g_alsa != nullptr) return;
  if (g_userLog < 0) g_userLog = std::getenv("ALSOFT_LOGLEVEL") != nullptr ? 1 : 0;
  if (g_userLog == 1) return;  // asked for by the user: keep every message
  setenv("ALSOFT_LOGLEVEL", "0", 1);
  // The handler is process-wide inside libasound, so it holds for OpenAL Soft's own load of
  // the same library. No ALSA on the machine: nothing to silence.
  g_alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
  if (g_alsa == nullptr) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(g_alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(IgnoreAlsaError);
}

void ReleaseSoundLibraryMessages() {
  if (g_alsa == nullptr) return;
  auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(g_alsa, "snd_lib_error_set_handler"));
  if (set != nullptr) set(nullptr);  // back to ALSA's own handler
  dlclose(g_alsa);
  g_alsa = nullptr;
}

void ReportNoSound(const char* why) {
  static bool reported = false;
  if (reported) return;
  reported = true;
  std::fprintf(stderr, "marwick3d: %s; running without sound\n", why);
}

}  // namespace platform
