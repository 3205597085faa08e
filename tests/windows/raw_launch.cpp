// Starts a program with a command line exactly as given, as some launchers do (an unquoted
// path with blanks in it), for the Wine test:
//   raw_launch PROGRAM "COMMAND LINE"
// The program's own GetCommandLine is then COMMAND LINE, byte for byte. Exits with 0 once the
// program has started (it is not waited for), 1 when it could not be started.
#include <windows.h>

#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: raw_launch PROGRAM \"COMMAND LINE\"\n");
    return 2;
  }
  std::string line = argv[2];  // CreateProcess may write into it
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(argv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    std::fprintf(stderr, "raw_launch: could not start %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  std::printf("started %lu\n", process.dwProcessId);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}
