// What every front end does once it has parsed the process's arguments (ParseLaunchOptions,
// once): report a usage error, print help or the version, or start the one application
// object and run it to its exit code.
#pragma once
#include "platform/os/types.h"
#include "shell/launch_options.h"

int RunProcess(HINSTANCE instance, const LaunchOptions& options);
