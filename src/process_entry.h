// What every front end does once it has the process's arguments: parse them, print help or
// the version, or start the one application object and run it to its exit code.
#pragma once
#include "platform/os/types.h"

// argv as the process received it; hostWindowVariable is XSCREENSAVER_WINDOW's value or null.
int RunProcess(HINSTANCE instance, int argc, const char* const* argv,
               const char* hostWindowVariable);
