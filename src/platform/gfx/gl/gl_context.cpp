#include "platform/gfx/gl/gl_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "platform/gfx/gl/gl_api.h"
#include "platform/window/native_handles.h"

namespace {

thread_local EGLContext t_current = EGL_NO_CONTEXT;
thread_local EGLSurface t_currentSurface = EGL_NO_SURFACE;

PFNEGLGETPLATFORMDISPLAYEXTPROC GetPlatformDisplay() {
    static auto fn = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    return fn;
}

// The surfaceless display is shared by all headless contexts: initialised with the first
// and terminated with the last, so that no renderer thread outlives the devices.
int g_headlessContexts = 0;
// Every live context of the process, headless or windowed; when the last one goes, this
// thread's EGL state is released too.
int g_liveContexts = 0;
// Contexts on each EGL display of a window system connection (the window service's: there is
// one EGL display per connection). Never destroyed: a device released by the process's exit
// handlers, after the statics are gone, still counts down here.
std::map<EGLDisplay, int>& WindowDisplayContexts() {
    static auto* counts = new std::map<EGLDisplay, int>;
    return *counts;
}

// Terminating the last display lets EGL unload the driver, and a later device would load
// it (and its code generator) again; the driver also keeps caches in its own globals that
// would then be orphaned. So the driver, once loaded, stays until the process ends: only
// its code and caches stay, its threads and screens go with the displays.
void KeepDriverLoaded() {
    static bool kept = false;
    if (kept) return;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            const std::size_t length = name ? std::strlen(name) : 0;
            if (length > 7 && std::strcmp(name + length - 7, "_dri.so") == 0 &&
                dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE) != nullptr) {
                kept = true;
            }
            return 0;
        },
        nullptr);
}

EGLDisplay SurfacelessDisplay(std::string* error) {
    static const EGLDisplay display = [] {
        auto get = GetPlatformDisplay();
        return get ? get(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr)
                   : EGL_NO_DISPLAY;
    }();
    // Initialising an initialised display does nothing; one terminated by the last
    // headless context comes back here.
    EGLint major = 0, minor = 0;
    if (display == EGL_NO_DISPLAY || !eglInitialize(display, &major, &minor)) {
        if (error) *error = "no EGL surfaceless display (Mesa)";
        return EGL_NO_DISPLAY;
    }
    return display;
}

// For messages: the window system behind an EGL platform.
const char* PlatformName(unsigned platform) {
    switch (platform) {
        case EGL_PLATFORM_X11_KHR: return "X11";
        case EGL_PLATFORM_WAYLAND_KHR: return "Wayland";
        default: return "the window system";
    }
}

const char* EglErrorText() {
    switch (eglGetError()) {
        case EGL_SUCCESS: return "no error";
        case EGL_BAD_MATCH: return "EGL_BAD_MATCH";
        case EGL_BAD_CONFIG: return "EGL_BAD_CONFIG";
        case EGL_BAD_NATIVE_WINDOW: return "EGL_BAD_NATIVE_WINDOW";
        case EGL_BAD_ALLOC: return "EGL_BAD_ALLOC";
        case EGL_BAD_DISPLAY: return "EGL_BAD_DISPLAY";
        default: return "EGL error";
    }
}

}  // namespace

GlContext::~GlContext() { Destroy(); }

void GlContext::Destroy() {
    auto dpy = static_cast<EGLDisplay>(display_);
    if (targetsChange_) platform::window::UnwatchNativeTargets(this);
    if (dpy != EGL_NO_DISPLAY && display_) {
        if (t_current == context_) {
            eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            t_current = EGL_NO_CONTEXT;
            t_currentSurface = EGL_NO_SURFACE;
        }
        if (surface_) eglDestroySurface(dpy, static_cast<EGLSurface>(surface_));
        for (const Target& t : targets_) eglDestroySurface(dpy, static_cast<EGLSurface>(t.surface));
        if (context_) eglDestroyContext(dpy, static_cast<EGLContext>(context_));
        // Each display goes with the last context that holds it; the window system connection
        // itself is the window service's and stays.
        if ((windowShare_ && --WindowDisplayContexts()[dpy] == 0) ||
            (headless_ && --g_headlessContexts == 0)) {
            eglTerminate(dpy);
        }
        if (context_ && --g_liveContexts == 0) eglReleaseThread();
    }
    display_ = context_ = surface_ = config_ = nullptr;
    headless_ = false;
    windowShare_ = false;
    targetsChange_ = false;
    window_ = 0;
    targets_.clear();
}

bool GlContext::CreateHeadless(std::string* error) {
    EGLDisplay dpy = SurfacelessDisplay(error);
    if (dpy == EGL_NO_DISPLAY) return false;
    // A failure leaves the display as it found it: terminated when no context holds it.
    auto fail = [dpy, error](const std::string& why) {
        if (error) *error = why;
        if (g_headlessContexts == 0) eglTerminate(dpy);
        return false;
    };
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind desktop OpenGL");
    EGLContext ctx = eglCreateContext(dpy, EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, nullptr);
    if (ctx == EGL_NO_CONTEXT) return fail(std::string("eglCreateContext: ") + EglErrorText());
    KeepDriverLoaded();
    display_ = dpy;
    context_ = ctx;
    headless_ = true;
    ++g_headlessContexts;
    ++g_liveContexts;
    return MakeCurrent();
}

bool GlContext::CreateForWindow(std::uintptr_t window, std::string* error) {
    // The window service's own connection: one connection for windows and GL, so a server
    // that refuses a connection now and then is asked once, and an X error is told to the
    // requests that caused it.
    platform::window::NativeHandles native;
    std::string why;
    if (!platform::window::GetNativeHandles(static_cast<HWND>(window), &native, &why)) {
        if (error) *error = why;
        return false;
    }
    if (native.eglPlatform == 0 || (!native.targetsChange && native.targets.size() != 1)) {
        if (error) *error = "the window has no native surface to draw into";
        return false;
    }
    if (native.targetsChange) return CreateForChangingTargets(window, native, error);
    auto get = GetPlatformDisplay();
    EGLDisplay dpy = get ? get(native.eglPlatform, native.display, nullptr) : EGL_NO_DISPLAY;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        if (error) *error = std::string("no EGL display on ") + PlatformName(native.eglPlatform);
        return false;
    }
    // Every context on the connection shares this EGL display: the first holds it.
    ++WindowDisplayContexts()[dpy];
    windowShare_ = true;
    display_ = dpy;
    eglBindAPI(EGL_OPENGL_API);
    // A config whose visual is the window's own.
    const EGLint want[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    eglChooseConfig(dpy, want, configs, 64, &count);
    EGLConfig chosen = nullptr;
    for (EGLint i = 0; i < count; ++i) {
        EGLint id = 0;
        eglGetConfigAttrib(dpy, configs[i], EGL_NATIVE_VISUAL_ID, &id);
        if (static_cast<unsigned long>(id) == native.visualId) {
            chosen = configs[i];
            break;
        }
    }
    if (!chosen && count > 0) chosen = configs[0];
    if (!chosen) {
        if (error) *error = "no EGL config for the window";
        Destroy();
        return false;
    }
    EGLSurface surface = eglCreateWindowSurface(
        dpy, chosen, static_cast<EGLNativeWindowType>(native.targets[0].window), nullptr);
    if (surface == EGL_NO_SURFACE) {
        if (error) *error = std::string("eglCreateWindowSurface: ") + EglErrorText();
        Destroy();
        return false;
    }
    surface_ = surface;
    EGLContext ctx = eglCreateContext(dpy, chosen, EGL_NO_CONTEXT, nullptr);
    if (ctx == EGL_NO_CONTEXT) {
        if (error) *error = std::string("eglCreateContext: ") + EglErrorText();
        Destroy();
        return false;
    }
    KeepDriverLoaded();
    context_ = ctx;
    ++g_liveContexts;
    return MakeCurrent();
}

// A window whose surfaces come and go (one per output): the context is made current with no
// surface, and the surfaces are made before each frame for the targets there are then.
bool GlContext::CreateForChangingTargets(std::uintptr_t window,
                                         const platform::window::NativeHandles& native,
                                         std::string* error) {
    auto get = GetPlatformDisplay();
    EGLDisplay dpy = get ? get(native.eglPlatform, native.display, nullptr) : EGL_NO_DISPLAY;
    if (dpy == EGL_NO_DISPLAY || !eglInitialize(dpy, nullptr, nullptr)) {
        if (error) *error = std::string("no EGL display on ") + PlatformName(native.eglPlatform);
        return false;
    }
    auto fail = [dpy, error](const std::string& why) {
        if (error) *error = why;
        if (WindowDisplayContexts()[dpy] == 0) eglTerminate(dpy);
        return false;
    };
    if (!eglBindAPI(EGL_OPENGL_API)) return fail("EGL cannot bind desktop OpenGL");
    const EGLint want[] = {EGL_SURFACE_TYPE, EGL_WINDOW_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                           EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8, EGL_BLUE_SIZE, 8, EGL_NONE};
    EGLConfig configs[64];
    EGLint count = 0;
    eglChooseConfig(dpy, want, configs, 64, &count);
    if (count <= 0) return fail(std::string("no EGL config for ") + PlatformName(native.eglPlatform) + " windows");
    // Without alpha the buffers are XRGB: the compositor shows them opaque, as the picture is.
    EGLConfig chosen = configs[0];
    for (EGLint i = 0; i < count; ++i) {
        EGLint alpha = -1;
        eglGetConfigAttrib(dpy, configs[i], EGL_ALPHA_SIZE, &alpha);
        if (alpha == 0) {
            chosen = configs[i];
            break;
        }
    }
    EGLContext ctx = eglCreateContext(dpy, chosen, EGL_NO_CONTEXT, nullptr);
    if (ctx == EGL_NO_CONTEXT) return fail(std::string("eglCreateContext: ") + EglErrorText());
    KeepDriverLoaded();
    display_ = dpy;
    context_ = ctx;
    config_ = chosen;
    windowShare_ = true;
    targetsChange_ = true;
    window_ = window;
    ++WindowDisplayContexts()[dpy];
    ++g_liveContexts;
    platform::window::WatchNativeTargets(this, &GlContext::TargetGone);
    return MakeCurrent();
}

void GlContext::TargetGone(void* self, std::uint64_t id) {
    static_cast<GlContext*>(self)->DropTarget(id);
}

void GlContext::DropTarget(std::uint64_t id) {
    auto it = std::find_if(targets_.begin(), targets_.end(),
                           [id](const Target& t) { return t.id == id; });
    if (it == targets_.end()) return;
    auto dpy = static_cast<EGLDisplay>(display_);
    // Not current any more before it goes: its native window is destroyed right after.
    if (t_current == context_ && t_currentSurface == it->surface) {
        eglMakeCurrent(dpy, EGL_NO_SURFACE, EGL_NO_SURFACE, static_cast<EGLContext>(context_));
        t_currentSurface = EGL_NO_SURFACE;
    }
    eglDestroySurface(dpy, static_cast<EGLSurface>(it->surface));
    targets_.erase(it);
}

// The window's targets now: EGL surfaces for new ones, sizes of all (the surfaces of outputs
// that went were dropped as they went).
void GlContext::SyncTargets() {
    platform::window::NativeHandles native;
    std::string why;
    if (!platform::window::GetNativeHandles(static_cast<HWND>(window_), &native, &why)) {
        native.targets.clear();
    }
    const std::vector<platform::window::NativeTarget>& now = native.targets;
    for (auto it = targets_.begin(); it != targets_.end();) {
        const bool kept = std::any_of(now.begin(), now.end(),
                                      [&](const auto& t) { return t.id == it->id; });
        if (kept) {
            ++it;
            continue;
        }
        const std::uint64_t id = it->id;
        DropTarget(id);
        it = targets_.begin();
    }
    for (const auto& t : now) {
        auto it = std::find_if(targets_.begin(), targets_.end(),
                               [&](const Target& x) { return x.id == t.id; });
        if (it == targets_.end()) {
            EGLSurface surface = eglCreatePlatformWindowSurface(
                static_cast<EGLDisplay>(display_), static_cast<EGLConfig>(config_),
                reinterpret_cast<void*>(t.window), nullptr);
            if (surface == EGL_NO_SURFACE) continue;
            targets_.push_back(Target{t.id, surface, t.width, t.height, false});
        } else {
            it->width = t.width;
            it->height = t.height;
        }
    }
}

bool GlContext::MakeCurrent() {
    if (targetsChange_) {
        // Any of the window's surfaces, or none: every draw goes into an FBO.
        if (t_current == context_) return true;
        if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), EGL_NO_SURFACE, EGL_NO_SURFACE,
                            static_cast<EGLContext>(context_)))
            return false;
        t_current = context_;
        t_currentSurface = EGL_NO_SURFACE;
        return true;
    }
    if (t_current == context_ && t_currentSurface == surface_) return true;
    auto s = surface_ ? static_cast<EGLSurface>(surface_) : EGL_NO_SURFACE;
    if (!eglMakeCurrent(static_cast<EGLDisplay>(display_), s, s, static_cast<EGLContext>(context_)))
        return false;
    t_current = context_;
    t_currentSurface = surface_;
    return true;
}

bool GlContext::PresentToWindow(int swapInterval, const std::function<void(int, int)>& draw) {
    auto dpy = static_cast<EGLDisplay>(display_);
    auto ctx = static_cast<EGLContext>(context_);
    if (targetsChange_) {
        SyncTargets();
        for (Target& t : targets_) {
            auto surface = static_cast<EGLSurface>(t.surface);
            // An output that will not show this frame (off, or the surface hidden) is not drawn
            // for: its last frame's callback has not come.
            if (t.width <= 0 || t.height <= 0 || !platform::window::TargetWantsFrame(t.id) ||
                !eglMakeCurrent(dpy, surface, surface, ctx))
                continue;
            t_current = context_;
            t_currentSurface = t.surface;
            // Never block on the compositor's frame callback: an output that is off or hidden
            // sends none, and the wait would hold up input and the other outputs. The callback
            // is asked for with each frame and looked at before the next instead.
            if (!t.intervalSet) {
                eglSwapInterval(dpy, 0);
                t.intervalSet = true;
            }
            draw(t.width, t.height);
            platform::window::TargetPresenting(t.id);
            // A surface whose output is going may refuse the frame; the others still show it.
            eglSwapBuffers(dpy, surface);
        }
        platform::window::FramesPresented(static_cast<HWND>(window_));
        return true;
    }
    if (!surface_) return true;
    if (!MakeCurrent()) return false;
    EGLint w = 0, h = 0;
    eglQuerySurface(dpy, static_cast<EGLSurface>(surface_), EGL_WIDTH, &w);
    eglQuerySurface(dpy, static_cast<EGLSurface>(surface_), EGL_HEIGHT, &h);
    if (w > 0 && h > 0) draw(w, h);
    if (swapInterval != swapInterval_) {
        eglSwapInterval(dpy, swapInterval);
        swapInterval_ = swapInterval;
    }
    return eglSwapBuffers(dpy, static_cast<EGLSurface>(surface_));
}

// -- extension entry points ------------------------------------------------------------------

const GlExtensionFunctions& GlExt() {
    static GlExtensionFunctions f = [] {
        GlExtensionFunctions g;
        g.ProgramStringARB = reinterpret_cast<PFNGLPROGRAMSTRINGARBPROC>(eglGetProcAddress("glProgramStringARB"));
        g.BindProgramARB = reinterpret_cast<PFNGLBINDPROGRAMARBPROC>(eglGetProcAddress("glBindProgramARB"));
        g.GenProgramsARB = reinterpret_cast<PFNGLGENPROGRAMSARBPROC>(eglGetProcAddress("glGenProgramsARB"));
        g.DeleteProgramsARB = reinterpret_cast<PFNGLDELETEPROGRAMSARBPROC>(eglGetProcAddress("glDeleteProgramsARB"));
        g.ProgramEnvParameter4fvARB = reinterpret_cast<PFNGLPROGRAMENVPARAMETER4FVARBPROC>(
            eglGetProcAddress("glProgramEnvParameter4fvARB"));
        g.ProgramLocalParameter4fvARB = reinterpret_cast<PFNGLPROGRAMLOCALPARAMETER4FVARBPROC>(
            eglGetProcAddress("glProgramLocalParameter4fvARB"));
        g.loaded = g.ProgramStringARB && g.BindProgramARB && g.GenProgramsARB &&
                   g.DeleteProgramsARB && g.ProgramEnvParameter4fvARB && g.ProgramLocalParameter4fvARB;
        return g;
    }();
    return f;
}

bool GlHasExtension(const char* name) {
    GLint n = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &n);
    for (GLint i = 0; i < n; ++i) {
        const char* e = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (e && std::strcmp(e, name) == 0) return true;
    }
    return false;
}
