// The one window class of the program and its window procedure, which forwards every
// message to the application object's instance handler (SaverShell::WindowHandler).
#pragma once
#include "platform/window/window.h"

// Class name and title of every saver window; a second instance looks for it.
inline constexpr const char kSaverWindowClass[] = "Marwick 3D SS";

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
