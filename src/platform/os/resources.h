// Resources of the executable, found by type name and numeric id (Win32 shape).
// resources/manifest.txt lists them; the build assembles their bytes into the binary, so a
// resource's bytes stay valid and unchanged for the life of the process.
//
//   HRSRC r = FindResourceA(0, 488, "CustomData");      // null when absent
//   const void* bytes = LockResource(LoadResource(0, r));
//   DWORD size = SizeofResource(0, r);
#pragma once

#if defined(_WIN32)
#include "platform/win32/os/resources_win32.h"  // the executable's own resources
#else
#include "platform/os/types.h"

struct ResourceEntry;  // one row of the embedded table
using HRSRC = const ResourceEntry*;
using HGLOBAL = const ResourceEntry*;

// Type names compare case-insensitively, as Win32 does; module 0 is this executable.
HRSRC FindResourceA(HMODULE module, int id, const char* type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
const void* LockResource(HGLOBAL resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);

#endif  // !_WIN32
