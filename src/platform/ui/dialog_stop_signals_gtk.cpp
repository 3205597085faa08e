#include <glib-unix.h>
#include <glib.h>
#include <signal.h>

#include <vector>

#include "platform/os/process_signals.h"
#include "platform/ui/dialog_stop_signals.h"

namespace platform {
namespace {
bool stopRequested = false;

std::vector<std::function<void()>*>& Cancels() {
  static std::vector<std::function<void()>*> cancels;
  return cancels;
}

void CancelInnermost() {
  if (!Cancels().empty()) (*Cancels().back())();
}

gboolean OnStopSignal(gpointer signal) {
  NoteStopSignal(GPOINTER_TO_INT(signal));
  stopRequested = true;
  CancelInnermost();
  return G_SOURCE_CONTINUE;  // a second signal while a loop winds down finds it again
}

gboolean CancelFromIdle(gpointer) {
  CancelInnermost();
  return G_SOURCE_REMOVE;
}
}  // namespace

void WatchDialogStopSignals() {
  static const bool watching = [] {
    for (const int stop : {SIGTERM, SIGINT, SIGHUP}) {
      g_unix_signal_add(stop, OnStopSignal, GINT_TO_POINTER(stop));
    }
    return true;
  }();
  (void)watching;
}

bool DialogStopRequested() { return stopRequested; }

DialogStopScope::DialogStopScope(std::function<void()> cancel) : cancel_(std::move(cancel)) {
  Cancels().push_back(&cancel_);
}

DialogStopScope::~DialogStopScope() {
  Cancels().pop_back();
  // The loop outside this one is inside a handler now; it is ended once back in its loop.
  if (stopRequested && !Cancels().empty()) g_idle_add(CancelFromIdle, nullptr);
}
}  // namespace platform
