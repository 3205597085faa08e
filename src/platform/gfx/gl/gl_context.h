// An OpenGL context through EGL on Mesa, in one of two places:
//   - headless: EGL surfaceless (no display needed); everything is drawn into FBOs;
//   - an X11 window given by id: a window surface on it, for Present.
// We ask for no version, which on Mesa yields the newest compatibility profile (4.5 on
// llvmpipe): fixed function, ARB_vertex_program and FBOs in one context.
//
// Usage: GlContext c; if (!c.CreateHeadless(&err)) ...; c.MakeCurrent(); ... c.Swap();
// One context per device; MakeCurrent is cheap when it is already current.
#pragma once

#include <cstdint>
#include <string>

class GlContext {
public:
    GlContext() = default;
    GlContext(const GlContext&) = delete;
    GlContext& operator=(const GlContext&) = delete;
    ~GlContext();

    bool CreateHeadless(std::string* error);
    // window: an X11 Window id on the display named by $DISPLAY.
    bool CreateForWindow(std::uintptr_t window, std::string* error);

    bool MakeCurrent();
    bool windowed() const { return surface_ != nullptr; }
    // Size of the window surface in pixels (0 x 0 headless).
    void WindowSize(int* width, int* height) const;
    void SetSwapInterval(int interval);
    bool Swap();

private:
    void Destroy();
    void* display_ = nullptr;   // EGLDisplay
    void* context_ = nullptr;   // EGLContext
    void* surface_ = nullptr;   // EGLSurface (window) or null
    void* x11Display_ = nullptr;  // Display*, ours, for the window case
    bool headless_ = false;       // holds a share of the surfaceless display
    int swapInterval_ = -1;
};
