// Message boxes (Win32 shape). Texts are code page 1251, as the system writes them.
// With a display the box is a real modal GTK dialog; without one the caption and text go to
// stderr. Either way the call returns when the user has seen it (IDOK).
#pragma once

#if defined(_WIN32)
#include "platform/win32/win32_sdk.h"  // Windows' own message boxes
#else
#include "platform/os/types.h"

constexpr UINT MB_OK = 0x00000000u;
constexpr UINT MB_ICONERROR = 0x00000010u;
constexpr UINT MB_ICONWARNING = 0x00000030u;
constexpr UINT MB_ICONINFORMATION = 0x00000040u;
constexpr int IDOK = 1;

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type);

namespace platform {
// Where message boxes go. Tests install a recorder; the product never changes it.
struct MessageBoxHook {
  int (*show)(void* user, HWND owner, const char* text, const char* caption, UINT type) = nullptr;
  void* user = nullptr;
};
// Installs a hook (a null show restores the desktop's boxes); returns the previous one.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

// The desktop's own box: GTK when a display is there, else stderr. Texts already UTF-8.
void ShowDesktopMessageBox(HWND owner, const char* utf8Text, const char* utf8Caption, UINT type);
}  // namespace platform

#endif  // !_WIN32
