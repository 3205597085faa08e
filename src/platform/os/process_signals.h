// How the process meets the signals hosts and terminals send.
//
//   platform::IgnoreBrokenPipes();               // first thing in main
//   platform::OnStopSignals(&OnStop);            // when a run can end in order
//   return platform::EndAsStopped(exitCode);     // last thing in main
//
// SIGTERM (a screensaver host ending its hack), SIGINT (Ctrl+C) and SIGHUP (the terminal or
// session going away) all ask for the orderly shutdown; the handler must only set a flag.
// Once that shutdown is done, the process ends as killed by the signal that asked for it:
// a parent (XScreenSaver, a shell) reads a status 0 as an end of the hack's own choosing.
// SIGPIPE is ignored: a closed pipe on stdout or stderr is an error on that write, never the
// end of the process.
#pragma once

namespace platform {
void IgnoreBrokenPipes();
void OnStopSignals(void (*handler)(int));

// Notes that a stop signal arrived (safe inside a signal handler). OnStopSignals' handlers
// and the dialogs' watch call it; the first signal is the one kept.
void NoteStopSignal(int signal);
// exitCode, unless a stop signal arrived and the run ended well (0): then the signal's
// default action is restored and the signal raised, and this does not return. A failure's
// status is kept.
int EndAsStopped(int exitCode);
}  // namespace platform
