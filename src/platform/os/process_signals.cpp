#include "platform/os/process_signals.h"

#include <signal.h>

#include <initializer_list>

namespace platform {
void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

void OnStopSignals(void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  // Restarted system calls: a signal during a blocking read must not turn into an error.
  action.sa_flags = SA_RESTART;
  for (const int stop : {SIGTERM, SIGINT, SIGHUP}) sigaction(stop, &action, nullptr);
}
}  // namespace platform
