// Resources on Windows are the executable's own (resources/marwick3d.rc). The system finds
// them by numeric id, which Win32 takes as MAKEINTRESOURCE.
#pragma once

#include "platform/win32/win32_sdk.h"

inline HRSRC FindResourceA(HMODULE module, int id, const char* type) {
    return ::FindResourceA(module, MAKEINTRESOURCEA(id), type);
}
