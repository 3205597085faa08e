// Windows (Win32 shape): one registered class with a window procedure, pop-up, child and
// captioned windows, the cursor, and look-ups of top-level windows by class and title.
//
//   WNDCLASSA wc{};                      // zero means default
//   wc.lpfnWndProc = MyWindowProc;       // every message of the class's windows goes here
//   wc.lpszClassName = "Marwick 3D SS";
//   wc.hCursor = LoadCursorA(0, IDC_ARROW);
//   RegisterClassA(&wc);
//   HWND w = CreateWindowExA(WS_EX_TOPMOST, "Marwick 3D SS", "Marwick 3D SS",
//                            WS_POPUP | WS_VISIBLE, x, y, width, height, 0, 0, 0, nullptr);
//   ... the message loop of messages.h ...
//   DestroyWindow(w);
//
// On X11 (the backend when a display can be opened) an HWND is the X window id, so a number
// from the command line or from a host names a window directly; the headless backend
// (headless/headless_windows.h) keeps windows as records for tests.
//
// What the styles become on X11:
// - WS_POPUP with WS_EX_TOPMOST and no parent: an override-redirect window above all others,
//   exactly covering its rectangle, which takes the keyboard (a screen covered by it has no
//   other window to type into).
// - WS_CAPTION: a window the window manager frames; the rectangle given is the outer one,
//   AdjustWindowRect's nominal frame is taken back off, so the client area lands where the
//   caller computed it. It is not resizable (no WS_THICKFRAME).
// - WS_CHILD: a child of the parent window, which may belong to another process.
// Coordinates of top-level windows are virtual-screen pixels: the primary monitor's top-left
// corner is (0, 0), as display_devices.h reports monitors.
//
// On Wayland (native_windows.h chooses; wayland/wayland_session.h) an HWND is a number of the
// backend's own. The first WS_POPUP window made WS_EX_TOPMOST covers every output (a layer
// surface on the overlay or background layer, or a full-screen toplevel on each output, outputs
// added later included); further such windows find their outputs covered; WS_CAPTION is a
// toplevel; there are no WS_CHILD windows, host windows or look-ups of other clients' windows.
// Main thread only.
#pragma once

#if defined(_WIN32)
#include "platform/win32/window/window_win32.h"  // Windows' own windows
#else
#include "platform/gfx/d3d8types.h"  // RECT
#include "platform/os/types.h"

using ATOM = WORD;
using HCURSOR = std::uintptr_t;
using HICON = std::uintptr_t;
using HBRUSH = std::uintptr_t;
using HMENU = std::uintptr_t;
using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
  LONG x, y;
};

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;      // the cursor DefWindowProcA sets on WM_SETCURSOR; 0 = none (hidden)
  HBRUSH hbrBackground; // only BLACK_BRUSH is drawn (windows start black); others likewise
  const char* lpszMenuName;
  const char* lpszClassName;
};

// Class styles (accepted; X11 redraws whole windows anyway).
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000u;
constexpr DWORD WS_POPUP = 0x80000000u;
constexpr DWORD WS_CHILD = 0x40000000u;
constexpr DWORD WS_MINIMIZE = 0x20000000u;
constexpr DWORD WS_VISIBLE = 0x10000000u;
constexpr DWORD WS_DISABLED = 0x08000000u;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000u;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000u;
constexpr DWORD WS_MAXIMIZE = 0x01000000u;
constexpr DWORD WS_BORDER = 0x00800000u;
constexpr DWORD WS_DLGFRAME = 0x00400000u;
constexpr DWORD WS_CAPTION = 0x00C00000u;  // WS_BORDER | WS_DLGFRAME
constexpr DWORD WS_SYSMENU = 0x00080000u;
constexpr DWORD WS_THICKFRAME = 0x00040000u;
constexpr DWORD WS_MINIMIZEBOX = 0x00020000u;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000u;
// Extended styles.
constexpr DWORD WS_EX_TOPMOST = 0x00000008u;
constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080u;

// Cursor resource ids (LoadCursorA with module 0) and stock objects.
constexpr int IDC_ARROW = 32512;
constexpr int BLACK_BRUSH = 4;

ATOM RegisterClassA(const WNDCLASSA* wc);          // 0 when the name is taken or missing
BOOL UnregisterClassA(const char* className, HINSTANCE instance);
HCURSOR LoadCursorA(HINSTANCE instance, int id);   // IDC_ARROW: the desktop's arrow
HICON LoadIconA(HINSTANCE instance, int id);       // 0 when the module has no such icon
HBRUSH GetStockObject(int id);

// Sends WM_CREATE before it returns (a -1 answer destroys the window and returns 0).
// 0 when the class is unknown, the parent of a WS_CHILD window does not exist, or there is
// no display. `menu` and `param` are accepted and ignored.
HWND CreateWindowExA(DWORD exStyle, const char* className, const char* title, DWORD style,
                     int x, int y, int width, int height, HWND parent, HMENU menu,
                     HINSTANCE instance, void* param);
// Destroys owned and child windows first, sends WM_DESTROY, drops the window's queued
// messages and timers. A host's window (AttachHostWindow) is only let go, never destroyed.
BOOL DestroyWindow(HWND window);
BOOL IsWindow(HWND window);  // ours, attached, or (on X11) any existing window
// (0, 0, width, height) of any existing window, also one of another process.
BOOL GetClientRect(HWND window, RECT* rect);
// Grows a client rectangle to the window rectangle for the style, with nominal frame sizes
// (WS_CAPTION: a 3-pixel frame and a 20-pixel caption; WS_BORDER alone: 1 pixel).
BOOL AdjustWindowRect(RECT* rect, DWORD style, BOOL menu);
BOOL AdjustWindowRectEx(RECT* rect, DWORD style, BOOL menu, DWORD exStyle);

// The first top-level window of the display with this class (WM_CLASS, case-insensitive)
// and/or this exact title (_NET_WM_NAME or WM_NAME; code page 1251 text); null matches
// anything. Sees windows of every process, so a second instance finds the first.
HWND FindWindowA(const char* className, const char* title);
// The root window of the default screen (0 without a display).
HWND GetDesktopWindow();

// Sets the cursor shown over every window this process created; 0 hides it. Returns the
// previous one.
HCURSOR SetCursor(HCURSOR cursor);

namespace platform {
// Takes a host's window into use (XScreenSaver's -window-id, or the root window): its
// structure and exposure messages go to the class's window procedure, no input is read from
// it and nothing about it is changed. Returns the window, or 0 when it does not exist or the
// class is unknown. WM_CREATE is not sent (the window already exists).
HWND AttachHostWindow(HWND host, const char* className);
// From now on, the display going away ends the process at once (status 1, one line on
// stderr), even while the renderer is stuck waiting on the dead connection. For a run on
// screen; nothing happens without a display.
void EndProcessWhenDisplayGoes();
// Whether a frame drawn now would be seen on any of our windows: false while every one is
// unmapped or fully covered (X11), while no output will show the next frame (Wayland: the last
// frame callback has not come, as with an output that is off or a surface under a lock), or
// while the X server's monitor is off (DPMS). A change wakes a message wait (messages.h).
// Always true for a host's window and without a window system.
bool WindowSeen(HWND mainWindow);
}  // namespace platform

#endif  // !_WIN32
