// Libraries loaded at run time (Win32 shape) over dlopen.
//
//   HMODULE lib = LoadLibraryA("libfoo.so.1");   // 0 when it cannot be loaded
//   auto fn = reinterpret_cast<int (*)(int)>(GetProcAddress(lib, "foo"));  // null if absent
//   FreeLibrary(lib);
//
// A name without a slash is looked up where the dynamic linker looks; with one, it is a path.
#pragma once
#include "platform/os/types.h"

#if !defined(_WIN32)  // on Windows: the system's own, from windows.h

using FARPROC = void (*)();

HMODULE LoadLibraryA(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);
#endif  // !_WIN32

namespace platform {
// An entry point as a pointer to the caller's function type; null when absent. (Windows
// hands out a generic FARPROC; a detour through void (*)() converts it to any type.)
template <class Function>
Function ProcAddress(HMODULE module, const char* name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}
}  // namespace platform
