#include "platform/os/dynamic_library.h"

#include <dlfcn.h>

HMODULE LoadLibraryA(const char* name) {
  if (name == nullptr || *name == '\0') return 0;
  return reinterpret_cast<HMODULE>(dlopen(name, RTLD_NOW | RTLD_LOCAL));
}

FARPROC GetProcAddress(HMODULE module, const char* name) {
  if (module == 0 || name == nullptr) return nullptr;
  void* symbol = dlsym(reinterpret_cast<void*>(module), name);
  FARPROC fn = nullptr;
  static_assert(sizeof fn == sizeof symbol);
  __builtin_memcpy(&fn, &symbol, sizeof fn);  // object pointer to function pointer, as dlsym requires
  return fn;
}

BOOL FreeLibrary(HMODULE module) {
  if (module == 0) return 0;
  return dlclose(reinterpret_cast<void*>(module)) == 0 ? 1 : 0;
}
