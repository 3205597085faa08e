// Process entry on Windows: the screensaver host's switches (/s, /p HWND, /c, /a) and our
// own long options arrive as the C runtime's argument vector; the instance is the .scr's
// own, which its resources are found in.
#include "platform/win32/win32_sdk.h"
#include "process_entry.h"
#include "shell/program_path.h"

#include <cstdlib>
#include <vector>

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  // An unquoted program path with blanks arrives split into several arguments: they are
  // joined back into argv[0] before a '-' or '/' inside the path can pass for a switch.
  char longPath[MAX_PATH * 2] = {};
  char shortPath[MAX_PATH * 2] = {};
  const DWORD longLength = GetModuleFileNameA(nullptr, longPath, sizeof longPath);
  if (longLength == 0 || longLength >= sizeof longPath) longPath[0] = '\0';
  const DWORD shortLength = GetShortPathNameA(longPath, shortPath, sizeof shortPath);
  if (shortLength == 0 || shortLength >= sizeof shortPath) shortPath[0] = '\0';
  const char* const paths[] = {longPath, shortPath};
  const int skip = ProgramPathContinuation(GetCommandLineA(), paths, 2, __argc, __argv);

  std::vector<const char*> args;
  args.push_back(longPath[0] != '\0' ? longPath : __argv[0]);
  for (int i = 1 + skip; i < __argc; ++i) args.push_back(__argv[i]);
  return RunProcess(instance, ParseLaunchOptions(static_cast<int>(args.size()), args.data(), nullptr));
}
