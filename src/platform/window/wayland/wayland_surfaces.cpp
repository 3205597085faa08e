// Surfaces and their roles: the cover's layer surface (or full-screen toplevel) per output,
// a captioned window's toplevel, the configure handshake and the EGL window of each.
//
// Nothing is attached to a surface before its first configure is acknowledged; the first
// buffer it gets is a frame the device drew (EGL makes the wl_egl_window's buffers), so no
// empty or half-drawn surface is ever shown.
#include <wayland-egl.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/window/wayland/wayland_native.h"
#include "platform/window/window_backend.h"
#include "platform/window/wayland/wayland_session.h"
#include "platform/window/wayland/wayland_protocols.h"

namespace platform::wayland {
namespace {
struct Watcher {
  void* who;
  TargetGoneFn gone;
};

// Never destroyed: a device released by the process's exit handlers still stops watching.
std::vector<Watcher>& Watchers() {
  static auto* list = new std::vector<Watcher>;
  return *list;
}

// The configured size takes effect: the EGL window is made, or follows the new size.
void ApplySize(Surface& s, int width, int height) {
  if (width <= 0 || height <= 0) return;
  const bool first = !s.configured;
  s.width = width;
  s.height = height;
  s.configured = true;
  if (s.eglWindow == nullptr) {
    s.eglWindow = wl_egl_window_create(s.surface, width, height);
  } else {
    wl_egl_window_resize(s.eglWindow, width, height, 0, 0);
  }
  // The picture is opaque: the compositor need not draw what lies below.
  wl_region* opaque = wl_compositor_create_region(S().compositor);
  wl_region_add(opaque, 0, 0, width, height);
  wl_surface_set_opaque_region(s.surface, opaque);
  wl_region_destroy(opaque);
  // The cover takes the keyboard; a wallpaper takes no input.
  if (first && s.outputGlobal != 0 &&
      platform::window::CurrentWaylandCover() != platform::window::WaylandCover::Background) {
    WatchKeyboardAfterShown(s);
  }
}

// The size to use when the compositor leaves it to us: the output's, or the window's own.
std::pair<int, int> FallbackSize(const Surface& s) {
  if (const Output* o = FindOutput(s.outputGlobal)) return {o->width, o->height};
  if (const Window* w = FindWindow(s.window)) return {w->width, w->height};
  return {0, 0};
}

// ---- layer surface ------------------------------------------------------------------------
void LayerConfigure(void* data, zwlr_layer_surface_v1* layer, std::uint32_t serial,
                    std::uint32_t width, std::uint32_t height) {
  auto* s = static_cast<Surface*>(data);
  zwlr_layer_surface_v1_ack_configure(layer, serial);
  auto [w, h] = FallbackSize(*s);
  ApplySize(*s, width > 0 ? static_cast<int>(width) : w, height > 0 ? static_cast<int>(height) : h);
}

void LayerClosed(void* data, zwlr_layer_surface_v1*) { SurfaceClosed(static_cast<Surface*>(data)); }

const zwlr_layer_surface_v1_listener kLayerListener = {LayerConfigure, LayerClosed};

// ---- xdg toplevel -------------------------------------------------------------------------
void XdgSurfaceConfigure(void* data, xdg_surface* xdg, std::uint32_t serial) {
  auto* s = static_cast<Surface*>(data);
  xdg_surface_ack_configure(xdg, serial);
  auto [w, h] = FallbackSize(*s);
  ApplySize(*s, s->pendingWidth > 0 ? s->pendingWidth : w,
            s->pendingHeight > 0 ? s->pendingHeight : h);
}

const xdg_surface_listener kXdgSurfaceListener = {XdgSurfaceConfigure};

void ToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height,
                       wl_array*) {
  auto* s = static_cast<Surface*>(data);
  // A captioned window keeps the size it was made with (it is not resizable).
  if (s->outputGlobal == 0) return;
  s->pendingWidth = width;
  s->pendingHeight = height;
}

void ToplevelClose(void* data, xdg_toplevel*) {
  auto* s = static_cast<Surface*>(data);
  platform::window::QueueMessage(s->window, WM_CLOSE, 0, 0);
}

void ToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void ToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}

const xdg_toplevel_listener kToplevelListener = {ToplevelConfigure, ToplevelClose,
                                                 ToplevelBounds, ToplevelCapabilities};

Surface* NewSurface(HWND window, std::uint32_t outputGlobal) {
  auto s = std::make_unique<Surface>();
  s->id = S().nextSurfaceId++;
  s->window = window;
  s->outputGlobal = outputGlobal;
  s->surface = wl_compositor_create_surface(S().compositor);
  Surface* raw = s.get();
  S().surfaces.push_back(std::move(s));
  return raw;
}

void MakeToplevel(Surface* s, const char* title) {
  s->xdgSurface = xdg_wm_base_get_xdg_surface(S().wmBase, s->surface);
  xdg_surface_add_listener(s->xdgSurface, &kXdgSurfaceListener, s);
  s->toplevel = xdg_surface_get_toplevel(s->xdgSurface);
  xdg_toplevel_add_listener(s->toplevel, &kToplevelListener, s);
  xdg_toplevel_set_title(s->toplevel, title);
  xdg_toplevel_set_app_id(s->toplevel, "marwick3d");
}
}  // namespace

Surface* CreateCoverSurface(HWND window, const Output& output) {
  Session& session = S();
  if (session.layerShell == nullptr && session.wmBase == nullptr) return nullptr;
  Surface* s = NewSurface(window, output.global);
  if (session.layerShell != nullptr) {
    const bool background =
        platform::window::CurrentWaylandCover() == platform::window::WaylandCover::Background;
    s->layer = zwlr_layer_shell_v1_get_layer_surface(
        session.layerShell, s->surface, output.output,
        background ? ZWLR_LAYER_SHELL_V1_LAYER_BACKGROUND : ZWLR_LAYER_SHELL_V1_LAYER_OVERLAY,
        "marwick3d");
    zwlr_layer_surface_v1_add_listener(s->layer, &kLayerListener, s);
    zwlr_layer_surface_v1_set_anchor(s->layer, ZWLR_LAYER_SURFACE_V1_ANCHOR_TOP |
                                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_BOTTOM |
                                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_LEFT |
                                                   ZWLR_LAYER_SURFACE_V1_ANCHOR_RIGHT);
    zwlr_layer_surface_v1_set_size(s->layer, 0, 0);
    // -1: over panels and bars too, not beside them.
    zwlr_layer_surface_v1_set_exclusive_zone(s->layer, -1);
    zwlr_layer_surface_v1_set_keyboard_interactivity(s->layer, background ? 0 : 1);
    if (background) {
      // A wallpaper takes no input at all: pointer and touch go to what lies above.
      wl_region* none = wl_compositor_create_region(session.compositor);
      wl_surface_set_input_region(s->surface, none);
      wl_region_destroy(none);
    }
  } else {
    MakeToplevel(s, "Marwick 3D SS");
    xdg_toplevel_set_fullscreen(s->toplevel, output.output);
  }
  wl_surface_commit(s->surface);
  return s;
}

Surface* CreatePlainSurface(HWND window, const char* title, int width, int height) {
  if (S().wmBase == nullptr) return nullptr;
  Surface* s = NewSurface(window, 0);
  MakeToplevel(s, title);
  xdg_toplevel_set_min_size(s->toplevel, width, height);
  xdg_toplevel_set_max_size(s->toplevel, width, height);
  wl_surface_commit(s->surface);
  return s;
}

void NotifyTargetGone(std::uint64_t id) {
  // A copy: a watcher may stop watching while it hears.
  const std::vector<Watcher> list = Watchers();
  for (const Watcher& w : list) w.gone(w.who, id);
}

void DestroySurface(Surface* s) {
  if (s == nullptr) return;
  NotifyTargetGone(s->id);
  if (s->frameCallback != nullptr) wl_callback_destroy(s->frameCallback);
  ForgetSurfaceInput(s->surface);
  if (s->eglWindow != nullptr) wl_egl_window_destroy(s->eglWindow);
  if (s->layer != nullptr) zwlr_layer_surface_v1_destroy(s->layer);
  if (s->toplevel != nullptr) xdg_toplevel_destroy(s->toplevel);
  if (s->xdgSurface != nullptr) xdg_surface_destroy(s->xdgSurface);
  wl_surface_destroy(s->surface);
  auto& list = S().surfaces;
  list.erase(std::remove_if(list.begin(), list.end(), [s](const auto& p) { return p.get() == s; }),
             list.end());
}

void DestroySurfacesWhere(const std::function<bool(const Surface&)>& which) {
  for (;;) {
    auto& list = S().surfaces;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return which(*p); });
    if (it == list.end()) return;
    DestroySurface(it->get());
  }
}

void DestroyWindowSurfaces(HWND window) {
  DestroySurfacesWhere([window](const Surface& s) { return s.window == window; });
}

Surface* FindSurface(wl_surface* surface) {
  if (surface == nullptr) return nullptr;
  for (auto& s : S().surfaces) {
    if (s->surface == surface) return s.get();
  }
  return nullptr;
}

void AwaitConfigure(HWND window) {
  // Compositors answer the first commit at once; a few round trips are plenty, and a
  // compositor that never configures leaves the window without a picture, not the run stuck.
  for (int attempt = 0; attempt < 4; ++attempt) {
    bool all = true;
    for (const auto& s : S().surfaces) {
      if (s->window == window && !s->configured) all = false;
    }
    if (all) return;
    if (wl_display_roundtrip(S().display) < 0) ConnectionLost();
  }
}

void WatchTargets(void* watcher, TargetGoneFn gone) {
  UnwatchTargets(watcher);
  Watchers().push_back(Watcher{watcher, gone});
}

void UnwatchTargets(void* watcher) {
  auto& list = Watchers();
  list.erase(std::remove_if(list.begin(), list.end(),
                            [watcher](const Watcher& w) { return w.who == watcher; }),
             list.end());
}

namespace {
Surface* FindSurfaceById(std::uint64_t id) {
  for (auto& s : S().surfaces) {
    if (s->id == id) return s.get();
  }
  return nullptr;
}

void OnFrameDone(void* data, wl_callback* callback, std::uint32_t) {
  wl_callback_destroy(callback);
  Surface* s = FindSurfaceById(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(data)));
  if (s != nullptr && s->frameCallback == callback) s->frameCallback = nullptr;
  platform::window::WakeMessageWait();
}
const wl_callback_listener kFrameDoneListener = {OnFrameDone};
}  // namespace

bool TargetWantsFrame(std::uint64_t id) {
  const Surface* s = FindSurfaceById(id);
  return s == nullptr || s->frameCallback == nullptr;
}

void TargetPresenting(std::uint64_t id) {
  Surface* s = FindSurfaceById(id);
  if (s == nullptr || s->frameCallback != nullptr) return;
  // Takes effect with the commit of the frame EGL is about to swap in.
  s->frameCallback = wl_surface_frame(s->surface);
  wl_callback_add_listener(s->frameCallback, &kFrameDoneListener,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(s->id)));
}

bool AnyTargetWantsFrame() {
  for (const auto& s : S().surfaces) {
    if (s->eglWindow != nullptr && s->frameCallback == nullptr) return true;
  }
  // Every surface waits for its callback, or there is none: a cover without outputs (all
  // disabled) shows nothing; a process without windows here has nothing to ask about.
  return S().windows.empty();
}

bool WindowTargets(HWND window, std::vector<SurfaceTarget>* out) {
  if (FindWindow(window) == nullptr) return false;
  out->clear();
  for (const auto& s : S().surfaces) {
    if (s->window != window || s->eglWindow == nullptr) continue;
    out->push_back(SurfaceTarget{s->id, s->eglWindow, s->width, s->height});
  }
  return true;
}

}  // namespace platform::wayland
