// Process entry on Linux: argv and the XScreenSaver host's variable.
#include <cstdlib>

#include "process_entry.h"

int main(int argc, char** argv) {
  return RunProcess(0, argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
}
