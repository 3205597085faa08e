// The screensaver host's command-line grammar, applied to the whole command line as one
// text (program name first, quoted when it holds a blank):
//
//   "C:\My Savers\m.scr" /p 1234   -> Preview, host window 1234
//   m.scr /c:99                    -> Config, host window 99
//   m.scr                          -> Config, no host window
//   m.scr /save                    -> Saver (only the first letter counts)
#pragma once
#include "platform/os/types.h"
#include "shell/saver_mode.h"

// Returns the mode and sets hostWindow (0 when the text holds none). When foundSwitch is
// given it tells whether a '/' or '-' switch was found at all.
SaverMode ParseCommandLine(const char* text, HWND& hostWindow, bool* foundSwitch = nullptr);
