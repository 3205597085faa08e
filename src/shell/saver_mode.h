#pragma once
#include <cstdint>

// How the process was started; stored as a 32-bit integer.
enum SaverMode : std::int32_t {
  Config = 0,          // no switch, or /c[:window]
  Preview = 1,         // /p window
  Saver = 2,           // any other letter: /s, -s, /x, /save
  Test = 3,            // /t
  ChangePassword = 4,  // /a window
};
