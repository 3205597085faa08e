// An OpenGL context through EGL on Mesa, in one of three places:
//   - headless: EGL surfaceless (no display needed); everything is drawn into FBOs;
//   - an X11 window given by id: a window surface on it, for Present;
//   - a Wayland window of the window service (EGL's Wayland platform): a window surface on
//     each of its wl_egl_windows, one per output it covers, made and dropped as outputs come
//     and go.
// We ask for no version, which on Mesa yields the newest compatibility profile (4.5 on
// llvmpipe): fixed function, ARB_vertex_program and FBOs in one context.
//
// Usage: GlContext c; if (!c.CreateHeadless(&err)) ...; c.MakeCurrent(); ...
//        c.PresentToWindow(interval, [&](int w, int h) { ...draw into framebuffer 0... });
// One context per device; MakeCurrent is cheap when it is already current.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform::window {
struct NativeHandles;
}

class GlContext {
public:
    GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

    bool CreateHeadless(std::string* error);
    // window: a window of the window service, or (X11) a foreign window id on its display; the
    // window service says what it is natively (platform/window/native_handles.h).
    bool CreateForWindow(std::uintptr_t window, std::string* error);

    // Current with no surface, or with any of the window's: drawing goes into FBOs.
    bool MakeCurrent();
    bool windowed() const { return surface_ != nullptr || targetsChange_; }
    // Shows a frame: for each of the window's surfaces, makes it current with the default
    // framebuffer bound, calls draw(width, height) and swaps. A surface of 0 x 0 is skipped.
    // False when the window can no longer be shown (the device is lost).
    bool PresentToWindow(int swapInterval, const std::function<void(int, int)>& draw);

private:
    struct Target {
        std::uint64_t id;
        void* surface;  // EGLSurface
        int width, height;
        bool intervalSet;
    };
    bool CreateForChangingTargets(std::uintptr_t window, const platform::window::NativeHandles& native,
                                  std::string* error);
    void SyncTargets();
    static void TargetGone(void* self, std::uint64_t id);
    void DropTarget(std::uint64_t id);
    void Destroy();
    void* display_ = nullptr;   // EGLDisplay
    void* context_ = nullptr;   // EGLContext
    void* surface_ = nullptr;   // EGLSurface (window) or null
    bool windowShare_ = false;    // holds a share of the window system connection's EGL display
    bool headless_ = false;       // holds a share of the surfaceless display
    int swapInterval_ = -1;
    // A window whose targets come and go (Wayland's one per output): the window and an EGL
    // surface for each of its current targets.
    bool targetsChange_ = false;
    std::uintptr_t window_ = 0;
    void* config_ = nullptr;  // EGLConfig of the window surfaces
    std::vector<Target> targets_;
};
