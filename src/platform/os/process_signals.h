// How the process meets the signals hosts and terminals send.
//
//   platform::IgnoreBrokenPipes();               // first thing in main
//   platform::OnStopSignals(&OnStop);            // when a run can end in order
//
// SIGTERM (a screensaver host ending its hack), SIGINT (Ctrl+C) and SIGHUP (the terminal or
// session going away) all ask for the orderly shutdown; the handler must only set a flag.
// SIGPIPE is ignored: a closed pipe on stdout or stderr is an error on that write, never the
// end of the process.
#pragma once

namespace platform {
void IgnoreBrokenPipes();
void OnStopSignals(void (*handler)(int));
}  // namespace platform
