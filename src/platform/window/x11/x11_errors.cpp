// The X error handler of the process and the traps that read what it recorded.
#include "platform/window/x11/x11_errors.h"

#include <unistd.h>

#include <array>
#include <cstdio>
#include <mutex>

#include "platform/window/x11/x11_native.h"

namespace platform::x11 {
namespace {
struct ErrorRecord {
  Display* display = nullptr;
  unsigned long serial = 0;
  int errorCode = 0;
  int requestCode = 0;
  int minorCode = 0;
};

// The last errors of the process, newest at `next - 1`. A trap reads back only as far as its
// own first request, so a short window is enough; a flood of foreign errors can push an old
// one out, never make one up.
struct ErrorLog {
  std::mutex lock;
  std::array<ErrorRecord, 256> records{};
  std::size_t next = 0;  // records written in all
};

ErrorLog& Log() {
  static ErrorLog* log = new ErrorLog;  // outlives every connection, even at exit
  return *log;
}

// Called by Xlib with the display locked, on whichever thread read the error: record only.
int RecordError(Display* display, XErrorEvent* event) {
  ErrorLog& log = Log();
  std::lock_guard<std::mutex> hold(log.lock);
  log.records[log.next % log.records.size()] =
      ErrorRecord{display, event->serial, event->error_code, event->request_code,
                  event->minor_code};
  ++log.next;
  return 0;
}

// The X server went away (killed, crashed, the session ended). Nothing can be drawn or
// released on it any more, and Xlib ends the process after this handler anyway: one line
// instead of Xlib's paragraph, then out at once, without destructors that would talk to the
// dead connection.
int ServerGone(Display* display) {
  const char* name = display != nullptr ? DisplayString(display) : nullptr;
  std::fprintf(stderr, "marwick3d: the X server %s went away; ending\n",
               name != nullptr ? name : "");
  std::fflush(stderr);
  _exit(1);
}

// The first recorded error of `display` caused by a request in [first, end).
bool FindError(Display* display, unsigned long first, unsigned long end, ErrorRecord* found) {
  ErrorLog& log = Log();
  std::lock_guard<std::mutex> hold(log.lock);
  const std::size_t kept = log.next < log.records.size() ? log.next : log.records.size();
  bool any = false;
  for (std::size_t i = 0; i < kept; ++i) {  // oldest kept first
    const ErrorRecord& r = log.records[(log.next - kept + i) % log.records.size()];
    if (r.display != display || r.serial < first || r.serial >= end) continue;
    if (!any || r.serial < found->serial) *found = r;
    any = true;
  }
  return any;
}
}  // namespace

ErrorTrap::ErrorTrap(Display* display) : display_(display), first_(NextRequest(display)) {}

bool ErrorTrap::Failed() {
  // Every request this trap watches was sent before the sync's own request.
  const unsigned long end = NextRequest(display_);
  XSync(display_, False);
  ErrorRecord error;
  const bool failed = FindError(display_, first_, end, &error);
  if (failed && what_.empty()) {
    what_ = ErrorText(display_, error.errorCode, error.requestCode, error.minorCode);
  }
  first_ = NextRequest(display_);
  return failed;
}

std::string ErrorText(Display* display, int errorCode, int requestCode, int minorCode) {
  char error[128] = "";
  XGetErrorText(display, errorCode, error, sizeof error);
  char request[128] = "";
  if (requestCode < 128) {
    // Core requests are named in Xlib's error database by their number.
    char number[16];
    std::snprintf(number, sizeof number, "%d", requestCode);
    XGetErrorDatabaseText(display, "XRequest", number, "", request, sizeof request);
  }
  char text[320];
  if (request[0] != '\0') {
    std::snprintf(text, sizeof text, "%s in %s", error, request);
  } else {
    std::snprintf(text, sizeof text, "%s in request %d.%d", error, requestCode, minorCode);
  }
  return text;
}

void InstallErrorHandler() {
  static std::once_flag installed;
  std::call_once(installed, [] {
    Log();
    XSetErrorHandler(RecordError);
    XSetIOErrorHandler(ServerGone);  // for every connection of the process
  });
}

void ExitWhenServerGoes() { XSetIOErrorHandler(ServerGone); }

}  // namespace platform::x11
