#include "platform/os/process_signals.h"

#include <signal.h>

#include <cstdio>
#include <initializer_list>

namespace platform {
namespace {
volatile sig_atomic_t g_stopSignal = 0;
void (*g_stopHandler)(int) = nullptr;

extern "C" void OnStop(int signal) {
  NoteStopSignal(signal);
  g_stopHandler(signal);
}
}  // namespace

void IgnoreBrokenPipes() { signal(SIGPIPE, SIG_IGN); }

void OnStopSignals(void (*handler)(int)) {
  g_stopHandler = handler;
  struct sigaction action {};
  action.sa_handler = OnStop;
  sigemptyset(&action.sa_mask);
  // Restarted system calls: a signal during a blocking read must not turn into an error.
  action.sa_flags = SA_RESTART;
  for (const int stop : {SIGTERM, SIGINT, SIGHUP}) sigaction(stop, &action, nullptr);
}

void NoteStopSignal(int signal) {
  if (g_stopSignal == 0) g_stopSignal = signal;
}

int EndAsStopped(int exitCode) {
  const int stop = g_stopSignal;
  if (stop == 0 || exitCode != 0) return exitCode;
  std::fflush(nullptr);
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  sigaction(stop, &action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, stop);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(stop);
  return exitCode;  // not reached: the default action of every stop signal ends the process
}
}  // namespace platform
