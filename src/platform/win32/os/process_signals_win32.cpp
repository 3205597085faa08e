// Stop signals on Windows: the C runtime raises SIGINT on Ctrl+C and SIGTERM when asked;
// there is no SIGHUP, and no SIGPIPE to ignore.
#include <csignal>

#include "platform/os/process_signals.h"

namespace platform {
void IgnoreBrokenPipes() {}

void OnStopSignals(void (*handler)(int)) {
  std::signal(SIGTERM, handler);
  std::signal(SIGINT, handler);
}
}  // namespace platform
