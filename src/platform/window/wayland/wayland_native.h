// For the rest of platform/ (the GL context, the backend choice): the Wayland connection the
// window service uses and the surfaces behind an HWND. Not for the system's code.
//
//   std::vector<platform::wayland::SurfaceTarget> targets;
//   if (platform::wayland::WindowTargets(hwnd, &targets)) {
//     for (auto& t : targets) ... eglCreatePlatformWindowSurface(..., t.eglWindow, ...) ...
//   }
//
// A full-screen window of the saver shows on every output: one surface per output, each with
// its own size, which come and go with the outputs. A target is named by an id that is never
// reused; its wl_egl_window is the backend's, and before it goes the watchers hear of it so
// that the EGL surface made on it is destroyed first. The connection is opened once per
// process and never closed. Main thread only.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/os/types.h"

struct wl_display;
struct wl_egl_window;

namespace platform::wayland {

// The connection to $WAYLAND_DISPLAY's compositor, or null when there is none.
wl_display* SharedDisplay();

struct SurfaceTarget {
  std::uint64_t id = 0;
  wl_egl_window* eglWindow = nullptr;
  int width = 0;   // pixels
  int height = 0;
};
// The configured surfaces `window` shows on now. False when it is no Wayland window of ours.
bool WindowTargets(HWND window, std::vector<SurfaceTarget>* out);

// Called with the target's id just before its wl_egl_window is destroyed.
using TargetGoneFn = void (*)(void* watcher, std::uint64_t id);
void WatchTargets(void* watcher, TargetGoneFn gone);
void UnwatchTargets(void* watcher);

// A thread that ends the process (status 1, one line on stderr) when the compositor hangs up.
// False when there is no connection.
bool WatchCompositorConnection();

}  // namespace platform::wayland
