// X errors of the window backend, told apart by connection and request. Xlib has one error
// handler for the whole process: it hears the errors of every connection (the window
// service's, the dialog toolkit's, the GL driver's) on every thread. The handler records each
// error with its display and the serial of the request that caused it; a trap asks only about
// the requests it sent on its own display, so nobody else's error makes a healthy call fail.
//
//   ErrorTrap trap(display);
//   XGetWindowAttributes(display, w, &a);
//   if (trap.Failed()) Log(trap.What());   // "BadWindow (...) in X_GetWindowAttributes"
#pragma once
#include <X11/Xlib.h>

#include <string>

namespace platform::x11 {

class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display);
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;
  // Syncs, then tells whether a request sent on this display since the trap was made (or
  // since the last Failed) caused an error; the next call looks only at later requests.
  bool Failed();
  // The first of those errors in words, "" when there was none.
  const std::string& What() const { return what_; }

 private:
  Display* display_;
  unsigned long first_;  // the serial of the first request the trap watches
  std::string what_;
};

// Installs the process's X error handler (records errors; never exits) and the I/O error
// handler (a server that goes away ends the process). Idempotent.
void InstallErrorHandler();

// The error with the given codes in words: "BadWindow (invalid Window parameter) in
// X_GetWindowAttributes".
std::string ErrorText(Display* display, int errorCode, int requestCode, int minorCode);

}  // namespace platform::x11
