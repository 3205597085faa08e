// Stop signals on Windows: the C runtime raises SIGINT on Ctrl+C and SIGTERM when asked;
// there is no SIGHUP, and no SIGPIPE to ignore. Windows' hosts read nothing from how a
// process ended but its exit code, so a stopped run ends with its own.
#include <csignal>

#include "platform/os/process_signals.h"

namespace platform {
namespace {
volatile std::sig_atomic_t g_stopSignal = 0;
void (*g_stopHandler)(int) = nullptr;

extern "C" void OnStop(int signal) {
  NoteStopSignal(signal);
  g_stopHandler(signal);
}
}  // namespace

void IgnoreBrokenPipes() {}

void OnStopSignals(void (*handler)(int)) {
  g_stopHandler = handler;
  std::signal(SIGTERM, OnStop);
  std::signal(SIGINT, OnStop);
}

void NoteStopSignal(int signal) {
  if (g_stopSignal == 0) g_stopSignal = signal;
}

int EndAsStopped(int exitCode) { return exitCode; }
}  // namespace platform
