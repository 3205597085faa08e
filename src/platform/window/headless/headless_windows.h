// The null window backend: windows are records, nothing is shown. Tests install it, inject
// input and read what was created, painted and armed.
//
//   platform::headless::Install();                 // fresh state, this backend from now on
//   HWND host = platform::headless::AddForeignWindow("Host", "Display Properties",
//                                                    RECT{0, 0, 152, 112});
//   ... code under test creates windows ...
//   platform::headless::Inject(w, WM_KEYDOWN, 'A', 0);
//   auto windows = platform::headless::Windows();
//   platform::headless::Uninstall();
//
// Display devices: by default the compatibility answer (one "DISPLAY", attached and primary,
// no monitor below it, 1920 x 1080); SetDisplayDevices replaces it.
#pragma once
#include <string>
#include <vector>

#include "platform/window/window_backend.h"

namespace platform::headless {

struct WindowInfo {
  HWND hwnd = 0;
  std::string className;  // "" for foreign windows added by the test
  std::string title;
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};  // client rectangle: virtual-screen pixels, or within the parent
  HWND parent = 0;
  HWND owner = 0;
  bool foreign = false;   // added with AddForeignWindow
  bool attached = false;  // taken into use with AttachHostWindow
  HCURSOR cursor = 0;     // as last applied
};

struct PaintRecord {
  HWND window;
  int x, y, width, height;
  std::vector<std::uint32_t> rgb;  // width * height, rows from the top
};

void Install();    // resets the window service and this backend, then installs it
void Uninstall();  // resets and goes back to the default backend

HWND AddForeignWindow(const char* className, const char* title, RECT clientRect);
// Another process destroys a window (a host closing its preview window): WM_DESTROY.
void DestroyElsewhere(HWND window);
// An input or notification message arriving for a window.
void Inject(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

std::vector<WindowInfo> Windows();  // ours and foreign ones still alive, in creation order
const WindowInfo* Find(HWND window);
const std::vector<PaintRecord>& Paints();
void SetDisplayDevices(const std::vector<platform::window::DisplayDevice>& devices);
// Creation of native windows fails from now on (true) or works again.
void FailCreation(bool fail);

}  // namespace platform::headless
