// Handing a web address to the desktop's default handler (Win32 ShellExecuteA shape, verb
// "open" only). Runs `xdg-open URL` detached from this process when xdg-open is on the PATH,
// else asks GIO for the default handler. Returns at once; the result is a number above 32
// when the address was handed on, 2 (not found) or 31 (no handler) otherwise, as Win32's.
#pragma once
#include "platform/os/types.h"

#if defined(_WIN32)
#include <shellapi.h>  // Windows' own ShellExecuteA
#else

HINSTANCE ShellExecuteA(HWND window, const char* verb, const char* file, const char* parameters,
                        const char* directory, int show);
#endif  // !_WIN32
