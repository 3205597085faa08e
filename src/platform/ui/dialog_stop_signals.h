// Stop signals while the desktop's dialogs run (the configuration mode, which has no frame
// loop to poll a flag): SIGTERM, SIGINT and SIGHUP end the open dialogs as Cancel would,
// innermost first, so the process ends in order and nothing is written; it then ends as
// killed by that signal (platform::EndAsStopped).
//
//   platform::WatchDialogStopSignals();            // when a dialog loop is about to run
//   platform::DialogStopScope scope([&] { ...end this loop as Cancel... });
//   if (platform::DialogStopRequested()) ...       // open nothing more
//
// Only the dialog mode watches: the frame loops of the other modes keep their own handler.
#pragma once
#include <functional>

namespace platform {
// From now on the stop signals are read in GLib's main context (once per process).
void WatchDialogStopSignals();
// True once a stop signal came: no further dialog or message box opens.
bool DialogStopRequested();

// A running modal loop and how to end it as Cancel. On a stop signal the innermost is ended;
// when it is gone, the next one out is ended from its own loop.
class DialogStopScope {
 public:
  explicit DialogStopScope(std::function<void()> cancel);
  ~DialogStopScope();
  DialogStopScope(const DialogStopScope&) = delete;
  DialogStopScope& operator=(const DialogStopScope&) = delete;

 private:
  std::function<void()> cancel_;
};
}  // namespace platform
