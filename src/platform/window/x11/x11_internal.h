// Helpers shared by the files of the X11 window backend.
#pragma once
#include <X11/Xlib.h>

#include <vector>

#include "platform/window/window_backend.h"
#include "platform/window/x11/x11_errors.h"

namespace platform::x11 {

// Keyboard: the virtual-key code of a key press and whether Win32 would call it a system
// key (Alt alone or held, F10).
struct KeyTranslation {
  WPARAM vk = 0;
  bool system = false;
  bool altDown = false;
};
KeyTranslation TranslateKey(Display* display, XKeyEvent& event);

// The display devices of the default screen from RandR's monitors (virtual-screen
// coordinates: the primary monitor at (0, 0)); `origin` receives the primary monitor's
// root-window position, which windows add back when they are placed.
std::vector<platform::window::DisplayDevice> ReadDevices(Display* display, int* originX,
                                                         int* originY);

}  // namespace platform::x11
