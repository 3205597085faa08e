// The Wayland window backend: windows as records with their surfaces, the event pump, the
// outputs as display devices. See wayland_session.h for how windows map onto surfaces.
// Index: [windows] [outputs] [events] [backend]
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "platform/os/clock.h"
#include "platform/os/text_encoding.h"
#include "platform/window/wayland/wayland_native.h"
#include "platform/window/wayland/wayland_session.h"

namespace platform::wayland {
namespace {
using platform::window::DisplayDevice;

bool HasSurfaces(HWND window) {
  return std::any_of(S().surfaces.begin(), S().surfaces.end(),
                     [window](const auto& s) { return s->window == window; });
}

void ForgetWindow(HWND window) {
  auto& list = S().windows;
  list.erase(std::remove_if(list.begin(), list.end(),
                            [window](const auto& w) { return w->hwnd == window; }),
             list.end());
}

// The cover shows nowhere any more (its last output went, or the compositor closed it): to
// the system that is a window someone else destroyed.
void CoverEmptied(HWND window) {
  ForgetWindow(window);
  platform::window::WindowDestroyedElsewhere(window);
}

void DisplaysChanged() {
  for (HWND w : platform::window::OwnTopLevelWindows()) {
    platform::window::QueueMessage(w, WM_DISPLAYCHANGE, 32, 0);
  }
}

// ---- [events] -----------------------------------------------------------------------------
void Flush() {
  if (wl_display_flush(S().display) < 0 && errno != EAGAIN) ConnectionLost();
}

// Reads what the compositor has sent, without waiting, and dispatches it.
void DispatchAvailable() {
  wl_display* d = S().display;
  while (wl_display_prepare_read(d) != 0) {
    DispatchPointerEvents();
    if (wl_display_dispatch_pending(d) < 0) ConnectionLost();
  }
  if (wl_display_flush(d) < 0 && errno != EAGAIN) {
    wl_display_cancel_read(d);
    ConnectionLost();
  }
  pollfd p{wl_display_get_fd(d), POLLIN, 0};
  if (poll(&p, 1, 0) > 0) {
    if (wl_display_read_events(d) < 0) ConnectionLost();
  } else {
    wl_display_cancel_read(d);
  }
  DispatchPointerEvents();
  if (wl_display_dispatch_pending(d) < 0) ConnectionLost();
}

// ---- [backend] ----------------------------------------------------------------------------
class WaylandBackend : public platform::window::WindowBackend {
 public:
  HWND CreateNative(const platform::window::NativeWindowDesc& d) override;
  // A host's window is an X11 notion: there are none to draw into on Wayland.
  bool AttachNative(HWND) override { return false; }
  void DestroyNative(HWND window, bool attached) override;
  bool ClientRect(HWND window, RECT* rect) override;
  bool Exists(HWND window) override { return FindWindow(window) != nullptr; }
  // Other clients' windows are invisible to a Wayland client.
  HWND Find(const char*, const char*) override { return 0; }
  HWND Desktop() override { return 0; }
  void ApplyCursor(HWND, HCURSOR) override {
    if (Connect()) ApplyPointerCursor();
  }
  void Pump() override {
    if (Connect()) DispatchAvailable();
  }
  void FramesPresented(HWND window) override {
    if (S().input.pointerAwaited) return;  // once per process; every later frame ends here
    const Window* w = FindWindow(window);
    if (w != nullptr && w->kind == WindowKind::Cover) AwaitPointerAfterFirstFrame();
  }
  bool Wait(int ms) override;
  bool FramesWanted() override { return !Connect() || platform::wayland::AnyTargetWantsFrame(); }
  bool TargetWantsFrame(std::uint64_t id) override {
    return !Connect() || platform::wayland::TargetWantsFrame(id);
  }
  void TargetPresenting(std::uint64_t id) override {
    if (Connect()) platform::wayland::TargetPresenting(id);
  }
  std::vector<DisplayDevice> Devices() override;
  // Pictures go into a preview's host window, which only X11 has.
  bool PutPixels(HWND, int, int, int, int, const std::uint32_t*, int) override { return false; }
  // One wl_egl_window per output the window covers, coming and going with the outputs.
  bool NativeHandlesOf(HWND window, platform::window::NativeHandles* out,
                       std::string* why) override {
    std::vector<platform::wayland::SurfaceTarget> targets;
    if (!platform::wayland::WindowTargets(window, &targets)) {
      *why = "no such Wayland window";
      return false;
    }
    *out = platform::window::NativeHandles{};
    out->eglPlatform = EGL_PLATFORM_WAYLAND_KHR;
    out->display = platform::wayland::SharedDisplay();
    out->targetsChange = true;
    for (const auto& t : targets) {
      out->targets.push_back(platform::window::NativeTarget{
          t.id, reinterpret_cast<std::uintptr_t>(t.eglWindow), t.width, t.height});
    }
    return true;
  }
  void WatchTargets(void* watcher, platform::window::NativeTargetGoneFn gone) override {
    platform::wayland::WatchTargets(watcher, gone);
  }
  void UnwatchTargets(void* watcher) override { platform::wayland::UnwatchTargets(watcher); }
};

// ---- [windows] ----------------------------------------------------------------------------
HWND WaylandBackend::CreateNative(const platform::window::NativeWindowDesc& d) {
  if (!Connect() || (d.style & WS_CHILD) != 0) return 0;
  auto w = std::make_unique<Window>();
  w->hwnd = S().nextWindow++;
  w->width = d.rect.right - d.rect.left;
  w->height = d.rect.bottom - d.rect.top;
  const HWND hwnd = w->hwnd;
  const bool fullScreen = (d.style & WS_POPUP) != 0 && (d.exStyle & WS_EX_TOPMOST) != 0;
  if (fullScreen && CoverWindow() != nullptr) {
    w->kind = WindowKind::Covered;
    S().windows.push_back(std::move(w));
    return hwnd;
  }
  w->kind = fullScreen ? WindowKind::Cover : WindowKind::Plain;
  S().windows.push_back(std::move(w));
  if (fullScreen) {
    for (const auto& o : S().outputs) {
      if (o->ready) CreateCoverSurface(hwnd, *o);
    }
  } else {
    const std::string title = platform::Cp1251ToUtf8(d.title);
    CreatePlainSurface(hwnd, title.c_str(), d.rect.right - d.rect.left,
                       d.rect.bottom - d.rect.top);
  }
  if (!HasSurfaces(hwnd)) {
    ForgetWindow(hwnd);
    return 0;
  }
  AwaitConfigure(hwnd);
  Flush();
  return hwnd;
}

void WaylandBackend::DestroyNative(HWND window, bool) {
  if (FindWindow(window) == nullptr) return;
  DestroyWindowSurfaces(window);
  ForgetWindow(window);
  Flush();
}

bool WaylandBackend::ClientRect(HWND window, RECT* rect) {
  const Window* w = FindWindow(window);
  if (w == nullptr) return false;
  int width = w->width, height = w->height;
  // A shown window has the size the compositor gave it (the cover: on its first output).
  for (const auto& s : S().surfaces) {
    if (s->window == window && s->configured) {
      width = s->width;
      height = s->height;
      break;
    }
  }
  *rect = RECT{0, 0, width, height};
  return true;
}

bool WaylandBackend::Wait(int ms) {
  if (!Connect()) return false;
  Flush();
  // A keyboard that has left is judged after a moment, even when nothing else arrives.
  const Input& in = S().input;
  if (in.keyboardLeft && (ms < 0 || ms > 50)) ms = 50;
  pollfd p{wl_display_get_fd(S().display), POLLIN, 0};
  poll(&p, 1, ms);
  return true;
}

// ---- [outputs] ----------------------------------------------------------------------------
std::vector<DisplayDevice> WaylandBackend::Devices() {
  std::vector<DisplayDevice> out;
  if (!Connect()) return out;
  const Output* primary = nullptr;
  int index = 0;
  for (const auto& o : S().outputs) {
    if (!o->ready) continue;
    // No output is primary on Wayland: the first one stands at (0, 0), as X11's primary does.
    if (primary == nullptr) primary = o.get();
    DisplayDevice d;
    char name[40];
    std::snprintf(name, sizeof name, "\\\\.\\DISPLAY%d", ++index);
    d.name = name;
    d.description = o->name.empty() ? "Wayland output" : o->name;
    d.monitorName = d.name + "\\Monitor0";
    d.monitorDescription = o->description.empty() ? d.description : o->description;
    d.flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP |
              (o.get() == primary ? DISPLAY_DEVICE_PRIMARY_DEVICE : 0u);
    const int x = o->x - primary->x, y = o->y - primary->y;
    d.rect = RECT{x, y, x + o->width, y + o->height};
    out.push_back(d);
  }
  return out;
}

WaylandBackend& TheBackend() {
  // Never destroyed: devices released by the process's exit handlers still ask it.
  static auto* backend = new WaylandBackend;
  return *backend;
}
}  // namespace

Window* FindWindow(HWND window) {
  for (auto& w : S().windows) {
    if (w->hwnd == window) return w.get();
  }
  return nullptr;
}

Window* CoverWindow() {
  for (auto& w : S().windows) {
    if (w->kind == WindowKind::Cover) return w.get();
  }
  return nullptr;
}

void OutputReady(Output& output) {
  if (const Window* cover = CoverWindow()) CreateCoverSurface(cover->hwnd, output);
  DisplaysChanged();
}

void OutputGone(std::uint32_t global) {
  const Window* cover = CoverWindow();
  const HWND coverHwnd = cover != nullptr ? cover->hwnd : 0;
  DestroySurfacesWhere([global](const Surface& s) { return s.outputGlobal == global; });
  DisplaysChanged();
  if (coverHwnd != 0 && !HasSurfaces(coverHwnd)) CoverEmptied(coverHwnd);
}

void SurfaceClosed(Surface* surface) {
  const HWND window = surface->window;
  DestroySurface(surface);
  if (!HasSurfaces(window)) {
    const Window* w = FindWindow(window);
    if (w != nullptr && w->kind == WindowKind::Cover) CoverEmptied(window);
  }
}

}  // namespace platform::wayland

platform::window::WindowBackend& platform::window::WaylandWindowBackend() {
  return platform::wayland::TheBackend();
}
