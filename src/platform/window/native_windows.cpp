// The run-time choice between the X11 and the Wayland window backend.
#include "platform/window/native_windows.h"

#include <cstdlib>

#include "platform/window/display_devices.h"
#include "platform/window/native_handles.h"
#include "platform/window/wayland/wayland_native.h"
#include "platform/window/window.h"
#include "platform/window/x11/x11_native.h"
#include "platform/window/window_backend.h"

namespace platform::window {
namespace {
NativeWindows g_preferred = NativeWindows::Automatic;
NativeWindows g_active = NativeWindows::Automatic;  // Automatic: not decided yet
WaylandCover g_cover = WaylandCover::Overlay;

NativeWindows Decide() {
  if (g_preferred != NativeWindows::Automatic) return g_preferred;
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  if (wayland == nullptr || *wayland == '\0') return NativeWindows::X11;
  // A stale variable (the compositor has gone) leaves X11, as a session without Wayland would.
  return platform::wayland::SharedDisplay() != nullptr ? NativeWindows::Wayland
                                                       : NativeWindows::X11;
}
}  // namespace

void PreferNativeWindows(NativeWindows choice) {
  if (g_active == NativeWindows::Automatic) g_preferred = choice;
}

void SetWaylandCover(WaylandCover cover) {
  if (g_active == NativeWindows::Automatic) g_cover = cover;
}

WaylandCover CurrentWaylandCover() { return g_cover; }

NativeWindows ActiveNativeWindows() {
  if (g_active == NativeWindows::Automatic) g_active = Decide();
  return g_active;
}

bool WaylandInUse() { return g_active == NativeWindows::Wayland; }

bool BackgroundCoverAvailable() { return ActiveNativeWindows() == NativeWindows::Wayland; }

bool StoppedRunEndsBySignal() { return !WaylandInUse(); }

WindowBackend& DefaultBackend() {
  return ActiveNativeWindows() == NativeWindows::Wayland ? WaylandWindowBackend()
                                                         : X11WindowBackend();
}

}  // namespace platform::window

void platform::EndProcessWhenDisplayGoes() {
  static bool watching = false;
  if (watching) return;
  using platform::window::NativeWindows;
  if (platform::window::ActiveNativeWindows() == NativeWindows::Wayland) {
    watching = platform::wayland::WatchCompositorConnection();
  } else if (Display* display = platform::x11::SharedDisplay()) {
    watching = true;
    platform::x11::WatchServerConnection(display);
  }
}

void platform::window::EndProcessWhenToolkitDisplayGoes() { platform::x11::ExitWhenServerGoes(); }

bool platform::window::DesktopSize(unsigned* width, unsigned* height) {
  if (ActiveNativeWindows() == NativeWindows::Wayland) {
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    if (!EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode)) return false;
    *width = mode.dmPelsWidth;
    *height = mode.dmPelsHeight;
    return true;
  }
  const char* env = std::getenv("DISPLAY");
  if (!env || !*env) return false;
  // The window service's connection, which the windows and the GL context use as well.
  Display* x = platform::x11::SharedDisplay();
  if (x == nullptr) return false;
  const int screen = DefaultScreen(x);
  *width = static_cast<unsigned>(DisplayWidth(x, screen));
  *height = static_cast<unsigned>(DisplayHeight(x, screen));
  return true;
}
