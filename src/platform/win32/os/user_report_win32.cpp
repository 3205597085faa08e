#include "platform/os/user_report.h"

#include <cstdio>

#include "platform/win32/win32_sdk.h"

namespace platform {
namespace {
constexpr const char* kCaption = "Marwick 3D Garden Clock";
}

// A GUI program has no console to print to: the person who started it reads a box.
void TellUser(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
}

void TellUserError(const std::string& text) {
  MessageBoxA(nullptr, text.c_str(), kCaption, MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

const char* HostUsageText() {
  return "usage: marwick3d.scr [SWITCH] [OPTIONS]\n"
         "\n"
         "Switches (Windows' screensaver settings pass them):\n"
         "  (none), /c[:HWND]   configuration dialog (owned by window HWND)\n"
         "  /s                  full-screen saver on every monitor\n"
         "  /t                  test run in a 600 x 400 window\n"
         "  /p HWND             preview inside window HWND\n"
         "  /a HWND             change the saver password (Windows 95, 98 and Me)\n";
}

const char* HostRegistrationUsageText() { return ""; }

std::string NoSuchHostWindowText(std::uintptr_t number) {
  char text[96];
  std::snprintf(text, sizeof text, "there is no window %lu on this desktop",
                static_cast<unsigned long>(number));
  return text;
}

std::string NoSaverWindowText() { return "no saver window could be made on any monitor"; }

std::string NoDialogDisplayText() { return "the configuration dialog could not be shown on this desktop"; }
}  // namespace platform
