// Process entry on Windows: the screensaver host's switches (/s, /p HWND, /c, /a) and our
// own long options arrive as the C runtime's argument vector; the instance is the .scr's
// own, which its resources are found in.
#include "platform/win32/win32_sdk.h"
#include "process_entry.h"

#include <cstdlib>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  return RunProcess(instance, __argc, __argv, nullptr);
}
