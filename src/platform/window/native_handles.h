// For the rest of platform/ (the GL context, the dialogs): what a window is in the native window
// system the window service chose, so that no code outside window/ needs to know which one it
// is (as GLFW hands EGL its platform, native display and native window). Not for the system's
// code.
//
//   platform::window::NativeHandles h;  std::string why;
//   if (platform::window::GetNativeHandles(hwnd, &h, &why) && h.eglPlatform != 0) {
//     EGLDisplay d = eglGetPlatformDisplay(h.eglPlatform, h.display, nullptr);
//     for (auto& t : h.targets) ... a window surface on t.window ...
//   }
//
// A window has one native target, or (a full-screen Wayland window) one per output it covers,
// each with its own size, which come and go with the outputs: then `targetsChange` is set, the
// caller asks again before each frame, and watchers hear of a target just before its native
// window is destroyed so that the EGL surface made on it goes first. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/os/types.h"

namespace platform::window {

struct NativeTarget {
  std::uint64_t id = 0;         // never reused within the process
  std::uintptr_t window = 0;    // the EGL native window: an X window id, or a wl_egl_window*
  int width = 0;                // pixels; 0 x 0 when the window system sizes the surface itself
  int height = 0;
};

struct NativeHandles {
  // EGL_PLATFORM_X11_KHR or EGL_PLATFORM_WAYLAND_KHR; 0 when the window has no native surface
  // (the headless backend).
  unsigned eglPlatform = 0;
  void* display = nullptr;       // the window service's connection (Display*, wl_display*)
  unsigned long visualId = 0;    // the window's visual, for a matching config; 0: any
  bool targetsChange = false;    // targets come and go (see above)
  std::vector<NativeTarget> targets;
};

// The handles of one of our windows (or, on X11, any window of the display, another process's
// included). False, with the reason in `why`, when the window does not exist.
bool GetNativeHandles(HWND window, NativeHandles* out, std::string* why);

// Called with the target's id just before its native window is destroyed.
using NativeTargetGoneFn = void (*)(void* watcher, std::uint64_t id);
void WatchNativeTargets(void* watcher, NativeTargetGoneFn gone);
void UnwatchNativeTargets(void* watcher);

// The window's id for a toolkit on the same window system to make it a dialog's parent: the X
// window id (a foreign window's too; it may be gone), or 0 where a toolkit cannot take another
// client's window as a parent (Wayland) or there is no native window. Opens no connection.
std::uintptr_t ToolkitParentId(HWND window);

// The desktop a full-screen back buffer is measured against, in pixels: X11's default screen,
// or on Wayland the first output (it stands at (0, 0) among the devices). False when there is
// no display (an X11 run without $DISPLAY asks no server).
bool DesktopSize(unsigned* width, unsigned* height);

// The GL context has presented a frame on the window's targets. A window system that tells a
// client about its input only once a surface shows (Wayland: the pointer entering it) is
// heard at once after the first frame, so that what the window asked for (a hidden pointer)
// holds from that frame on, not from whenever the main loop next reads events.
void FramesPresented(HWND window);

// Per target, for the GL context's present: whether the window system wants a frame there now
// (Wayland: the previous frame's callback has come), and, just before a frame is swapped in,
// that one is coming (Wayland: a frame callback is asked for with it). Elsewhere always true,
// and nothing.
bool TargetWantsFrame(std::uint64_t targetId);
void TargetPresenting(std::uint64_t targetId);

// For a toolkit that opened an Xlib connection of its own (GTK on X11): the X server going
// away ends the process at once with status 1 and one line on stderr, for every Xlib
// connection of the process.
void EndProcessWhenToolkitDisplayGoes();

}  // namespace platform::window
