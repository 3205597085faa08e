// A file of the Windows build (the .scr, the installer), read once per test program for the
// checks that need no Windows: its path from the environment variable or the build's default.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pe_image.h"

struct BuiltFile {
  std::string path;
  bool found = false;  // the file exists
  std::vector<std::uint8_t> bytes;
  PeImage image;
  bool read = false;  // ReadPeImage took it; else error says why
  std::string error;
};

// Reads the file named by `variable` if set, else `fallback`.
BuiltFile LoadBuiltFile(const char* variable, const char* fallback);
