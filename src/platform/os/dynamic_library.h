// Libraries loaded at run time (Win32 shape) over dlopen.
//
//   HMODULE lib = LoadLibraryA("libfoo.so.1");   // 0 when it cannot be loaded
//   auto fn = reinterpret_cast<int (*)(int)>(GetProcAddress(lib, "foo"));  // null if absent
//   FreeLibrary(lib);
//
// A name without a slash is looked up where the dynamic linker looks; with one, it is a path.
#pragma once
#include "platform/os/types.h"

using FARPROC = void (*)();

HMODULE LoadLibraryA(const char* name);
FARPROC GetProcAddress(HMODULE module, const char* name);
BOOL FreeLibrary(HMODULE module);
