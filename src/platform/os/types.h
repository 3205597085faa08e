// Win32-shaped scalar types and result codes the system's code is written against.
// Values that are behaviour (error codes) are the documented ones.
#pragma once

#if defined(_WIN32)
#include "platform/win32/win32_sdk.h"  // Windows' own types
#else
#include <cstdint>

using HRESULT = std::int32_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using BOOL = std::int32_t;
using LONG = std::int32_t;

// Window handles are plain numbers: an X11 window id, or an id of the Wayland or the headless
// backend.
// 0 is "no window". A number from the command line converts unchanged.
using HWND = std::uintptr_t;
using HINSTANCE = std::uintptr_t;
using HMODULE = std::uintptr_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

// Macros, as the toolkits that also define them (GLib) expect: whoever comes first wins,
// with the same values.
#ifndef FALSE
#define FALSE 0
#endif
#ifndef TRUE
#define TRUE 1
#endif
// Calling conventions: Windows' stdcall for window procedures and system entry points; one
// convention only on Linux.
#ifndef WINAPI
#define WINAPI
#endif
#ifndef CALLBACK
#define CALLBACK
#endif

constexpr HRESULT S_OK = 0;
constexpr HRESULT E_ABORT = static_cast<HRESULT>(0x80004004u);
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_OUTOFMEMORY = static_cast<HRESULT>(0x8007000Eu);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

// A palette colour (GDI's; the texture loader takes one for paletted files).
struct PALETTEENTRY {
    BYTE peRed, peGreen, peBlue, peFlags;
};

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }
constexpr bool FAILED(HRESULT hr) { return hr < 0; }

#endif  // !_WIN32

#include <cstdint>

namespace platform {
// A window handle from the number a host passes on the command line: HWND is a pointer on
// Windows and a plain number here, and the one conversion serves both.
inline HWND WindowFromNumber(std::uintptr_t number) { return reinterpret_cast<HWND>(number); }
// ... and back, for messages that name the window.
inline std::uintptr_t NumberFromWindow(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }
}  // namespace platform
