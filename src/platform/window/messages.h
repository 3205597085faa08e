// The message queue (Win32 shape): messages, the loop functions, posted messages, timers.
//
//   MSG msg{};
//   while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) {   // idle when it returns FALSE
//     TranslateMessage(&msg);
//     DispatchMessageA(&msg);                         // -> the window's class procedure
//   }
//
// Order in which a read finds messages, as on Win32: posted messages and input in arrival
// order; then WM_QUIT once PostQuitMessage was called and nothing else is queued; then
// WM_TIMER for a timer that is due (at most one pending per timer). WM_QUIT is returned
// whatever the window filter. Messages Win32 sends rather than posts (WM_SETCURSOR before a
// mouse move, WM_ACTIVATEAPP, WM_CLOSE from the window manager) arrive through the queue
// here; a loop that dispatches every message handles them the same way. WM_CREATE and
// WM_DESTROY are sent directly by CreateWindowExA and DestroyWindow (and WM_DESTROY when a
// window is destroyed by someone else, as a host does with a preview window).
//
// From X11:
//   key press: WM_KEYDOWN, or WM_SYSKEYDOWN for Alt (alone or held) and F10, as on Win32;
//     wParam a virtual-key code (VK_*), lParam bit 29 set while Alt is held
//   buttons 1/2/3: WM_LBUTTONDOWN / WM_MBUTTONDOWN / WM_RBUTTONDOWN (and ...UP);
//     buttons 4-7 (wheel): WM_MOUSEWHEEL / WM_MOUSEHWHEEL; 8/9: WM_XBUTTONDOWN
//   pointer motion that changes the pointer position: WM_SETCURSOR, then WM_MOUSEMOVE
//     (motion reports at the same position, which some servers send, are dropped)
//   expose: WM_PAINT; size change: WM_SIZE; window manager's close: WM_CLOSE
//   keyboard focus leaving all of this process's windows: WM_ACTIVATEAPP(0) to each
//     top-level window; coming back: WM_ACTIVATEAPP(1)
//   monitors added, removed or resized (RandR): WM_DISPLAYCHANGE
// From Wayland (wayland/wayland_input.cpp): the same messages for keys, buttons, the wheel and
// motion (a touch is the left button); outputs coming or going give WM_DISPLAYCHANGE, a
// toplevel's close WM_CLOSE.
// WM_POWERBROADCAST is never generated on Linux (the desktop's suspend is not watched);
// WM_SYSCOMMAND comes only from DefWindowProcA (Alt+F4 gives SC_CLOSE).
// Main thread only.
#pragma once

#if defined(_WIN32)
#include "platform/win32/win32_sdk.h"  // Windows' own message queue
#else
#include "platform/window/window.h"

using UINT_PTR = std::uintptr_t;

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;  // timeGetTime() when queued
  POINT pt;
};

// Message numbers.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ACTIVATEAPP = 0x001C;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_DISPLAYCHANGE = 0x007E;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_XBUTTONDOWN = 0x020B;
constexpr UINT WM_XBUTTONUP = 0x020C;
constexpr UINT WM_MOUSEHWHEEL = 0x020E;
constexpr UINT WM_POWERBROADCAST = 0x0218;
constexpr UINT WM_USER = 0x0400;

// WM_SYSCOMMAND codes (wParam).
constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MOVE = 0xF010;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;
constexpr WPARAM SC_CLOSE = 0xF060;
constexpr WPARAM SC_KEYMENU = 0xF100;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_SCREENSAVE = 0xF140;
constexpr WPARAM SC_MONITORPOWER = 0xF170;

// WM_POWERBROADCAST events (wParam).
constexpr WPARAM PBT_APMQUERYSUSPEND = 0x0000;
constexpr WPARAM PBT_APMSUSPEND = 0x0004;
constexpr WPARAM PBT_APMRESUMESUSPEND = 0x0007;

// WM_SETCURSOR hit-test code (low word of lParam).
constexpr LPARAM HTCLIENT = 1;

// Virtual-key codes (WM_KEYDOWN wParam); letters and digits are their ASCII capitals.
constexpr WPARAM VK_BACK = 0x08, VK_TAB = 0x09, VK_RETURN = 0x0D, VK_SHIFT = 0x10,
                 VK_CONTROL = 0x11, VK_MENU = 0x12, VK_PAUSE = 0x13, VK_CAPITAL = 0x14,
                 VK_ESCAPE = 0x1B, VK_SPACE = 0x20, VK_PRIOR = 0x21, VK_NEXT = 0x22,
                 VK_END = 0x23, VK_HOME = 0x24, VK_LEFT = 0x25, VK_UP = 0x26, VK_RIGHT = 0x27,
                 VK_DOWN = 0x28, VK_INSERT = 0x2D, VK_DELETE = 0x2E, VK_LWIN = 0x5B,
                 VK_RWIN = 0x5C, VK_APPS = 0x5D, VK_NUMPAD0 = 0x60, VK_F1 = 0x70,
                 VK_F4 = 0x73, VK_F10 = 0x79, VK_F24 = 0x87, VK_NUMLOCK = 0x90,
                 VK_SCROLL = 0x91, VK_OEM_1 = 0xBA;
// lParam bit 29 of a key message: Alt was down.
constexpr LPARAM KF_ALTDOWN_LPARAM = LPARAM{1} << 29;

constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;

// filterMin/filterMax 0, 0: every message. window 0: messages of every window.
BOOL PeekMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a message: 0 for WM_QUIT, 1 otherwise, -1 when nothing can ever arrive (no
// display events and no timer: a headless queue that is empty).
BOOL GetMessageA(MSG* msg, HWND window, UINT filterMin, UINT filterMax);
// Waits until a message can be read or `ms` have passed (INFINITE: without end). Only the
// queue is waited on here: `count` must be 0 and `handles` null. WAIT_OBJECT_0 when a message,
// WM_QUIT or a due timer is there; WAIT_TIMEOUT when the time ran out first; WAIT_FAILED when
// nothing can ever arrive (a headless queue with no timer, waited on without end).
using HANDLE = void*;
constexpr DWORD INFINITE = 0xFFFFFFFFu;
constexpr DWORD WAIT_OBJECT_0 = 0, WAIT_TIMEOUT = 258, WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD QS_ALLINPUT = 0x04FF;
DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD ms,
                                DWORD wakeMask);
BOOL TranslateMessage(const MSG* msg);  // no character messages are made: returns FALSE
LRESULT DispatchMessageA(const MSG* msg);
LRESULT SendMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PostMessageA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);
// WM_CLOSE: DestroyWindow. WM_SETCURSOR: the class cursor in the client area, TRUE.
// WM_SYSKEYDOWN with F4 while Alt is down: WM_SYSCOMMAND SC_CLOSE. WM_SYSCOMMAND SC_CLOSE:
// WM_CLOSE. Everything else: 0.
LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// Timers by number per window: WM_TIMER (wParam = id) every `elapseMs` while armed; setting
// an armed id again restarts it. Returns the id, 0 for an unknown window.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapseMs, void* timerProc);
BOOL KillTimer(HWND window, UINT_PTR id);  // FALSE when no such timer

#endif  // !_WIN32
