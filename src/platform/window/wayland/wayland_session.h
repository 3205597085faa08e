// The Wayland backend's state, one per process (as GLFW keeps `_glfw.wl`), and what its files
// offer each other:
//   wayland_registry.cpp   the connection, the globals, outputs arriving and leaving
//   wayland_surfaces.cpp   surfaces: layer surfaces, toplevels, their configure, EGL windows
//   wayland_input.cpp      seat, keyboard, pointer and touch turned into messages
//   wayland_backend.cpp    the WindowBackend: windows, the event pump, display devices
//
// Windows are the backend's own records; an HWND is a small number of ours. The saver's
// full-screen window (the first pop-up window made topmost, the "cover") has one surface on
// every output, and outputs that appear later get one too; the saver's further full-screen
// windows (one per monitor) find their output covered already and stay records. A captioned
// window is one toplevel. Main thread only.
#pragma once
#include <wayland-client.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/window/native_windows.h"
#include "platform/window/window_backend.h"

struct wl_egl_window;
struct xkb_context;
struct xkb_keymap;
struct xkb_state;
struct xdg_wm_base;
struct xdg_surface;
struct xdg_toplevel;
struct zwlr_layer_shell_v1;
struct zwlr_layer_surface_v1;
struct zxdg_output_manager_v1;
struct zxdg_output_v1;

namespace platform::wayland {

struct Output {
  std::uint32_t global = 0;  // its name in the registry
  wl_output* output = nullptr;
  zxdg_output_v1* xdgOutput = nullptr;
  std::string name;         // "HEADLESS-1", "DP-2"
  std::string description;
  int x = 0, y = 0;          // position in the compositor's space (logical pixels)
  int width = 0, height = 0;  // logical size (xdg-output), else the current mode's
  bool logicalSize = false;   // width and height came from xdg-output
  bool ready = false;         // described completely at least once
};

enum class WindowKind {
  Cover,    // the saver's full-screen window: a surface on every output
  Covered,  // a further full-screen window: its output is covered already
  Plain,    // a captioned window: one toplevel
};

struct Window {
  HWND hwnd = 0;
  WindowKind kind = WindowKind::Plain;
  int width = 0, height = 0;  // requested size; a plain window's configured one
};

struct Surface {
  std::uint64_t id = 0;  // never reused
  HWND window = 0;
  std::uint32_t outputGlobal = 0;  // the output it covers; 0 for a plain window
  wl_surface* surface = nullptr;
  zwlr_layer_surface_v1* layer = nullptr;
  xdg_surface* xdgSurface = nullptr;
  xdg_toplevel* toplevel = nullptr;
  wl_egl_window* eglWindow = nullptr;
  int width = 0, height = 0;                // configured size
  int pendingWidth = 0, pendingHeight = 0;  // a toplevel's, applied at xdg_surface.configure
  bool configured = false;
  wl_callback* frameCallback = nullptr;  // asked for with the last frame, not yet come
};

struct Input {
  wl_keyboard* keyboard = nullptr;
  wl_pointer* pointer = nullptr;
  wl_touch* touch = nullptr;
  xkb_context* xkb = nullptr;
  xkb_keymap* keymap = nullptr;
  xkb_state* state = nullptr;
  wl_surface* keyboardFocus = nullptr;
  wl_surface* pointerFocus = nullptr;
  std::uint32_t pointerSerial = 0;  // of the last enter: the cursor is set with it
  bool havePointer = false;
  bool pointerTaken = false;        // it left our surfaces and has not entered one since
  int pointerX = 0, pointerY = 0;    // compositor-space pixels
  bool appActive = false;
  bool keyboardLeft = false;             // a leave not yet followed by an enter
  wl_surface* leftSurface = nullptr;     // the surface that leave named
  wl_callback* focusSync = nullptr;      // answered once the compositor has sent all after it
  bool everFocused = false;              // the keyboard came to a surface of ours at least once
  bool shownWatched = false;
  bool pointerAwaited = false;           // the round trip after the first frame was made
  wl_callback* shownFrame = nullptr;     // the cover's first frame shown...
  wl_callback* shownSync = nullptr;      // ...and everything the compositor sent after it
};

struct Session {
  wl_display* display = nullptr;
  wl_registry* registry = nullptr;
  wl_compositor* compositor = nullptr;
  xdg_wm_base* wmBase = nullptr;
  zwlr_layer_shell_v1* layerShell = nullptr;
  zxdg_output_manager_v1* outputManager = nullptr;
  wl_seat* seat = nullptr;
  std::uint32_t seatGlobal = 0;
  std::vector<std::unique_ptr<Output>> outputs;  // in the order they appeared
  std::vector<std::unique_ptr<Window>> windows;
  std::vector<std::unique_ptr<Surface>> surfaces;
  Input input;
  // The pointer's events have a queue of their own, read at once after the first frame.
  wl_event_queue* pointerQueue = nullptr;
  std::uint64_t nextSurfaceId = 1;
  HWND nextWindow = 0x200000;
};

Session& S();

// ---- wayland_registry.cpp -----------------------------------------------------------------
// Connects once and learns the globals and outputs; false without a compositor.
bool Connect();
Output* FindOutput(std::uint32_t global);
// Ends the process with one line when the connection broke or the compositor reported a
// protocol error; call after a dispatch failed.
[[noreturn]] void ConnectionLost();

// ---- wayland_surfaces.cpp -----------------------------------------------------------------
// A surface for the cover on `output`: an overlay (or background) layer surface, or without
// the layer shell a toplevel made full-screen on that output. Null on failure.
Surface* CreateCoverSurface(HWND window, const Output& output);
// A captioned window's toplevel of the given size.
Surface* CreatePlainSurface(HWND window, const char* title, int width, int height);
// Tells the watchers, then destroys the surface and its roles, and forgets it.
void DestroySurface(Surface* surface);
void DestroyWindowSurfaces(HWND window);
// Every surface that `which` picks (destroying one changes the list, so it is searched again).
void DestroySurfacesWhere(const std::function<bool(const Surface&)>& which);
Surface* FindSurface(wl_surface* surface);
// Frames on a target only when the compositor will show them: each frame asks for a frame
// callback, and the next is drawn once it has come (an output that is off, or a surface under
// a lock, sends none). Its arrival wakes the loop's message wait.
bool TargetWantsFrame(std::uint64_t id);
void TargetPresenting(std::uint64_t id);
// Some surface of ours would show a frame now (or there is none to ask).
bool AnyTargetWantsFrame();
// Round trips until every surface of `window` is configured (a bounded number).
void AwaitConfigure(HWND window);
void NotifyTargetGone(std::uint64_t id);

// ---- wayland_input.cpp --------------------------------------------------------------------
void BindSeat(wl_seat* seat);
void ReleaseSeat();
// A surface is going: input state that names it is dropped.
void ForgetSurfaceInput(wl_surface* surface);
// The cursor over our surfaces follows SetCursor (hidden, or the compositor's own).
void ApplyPointerCursor();
// Dispatches the pointer's events that have been read (before the others: a lock taking the
// input shows first on the pointer).
void DispatchPointerEvents();
// Once, after the cover's first frame: a round trip on the pointer's queue, so that the
// pointer entering the new surface is heard and hidden now (the scene's load comes next and
// holds the main loop for seconds).
void AwaitPointerAfterFirstFrame();
// The cover's surface is configured: once its first frame has been shown, a seat with a
// keyboard that never gave it to us deactivates the application (a lock holds the keyboard).
void WatchKeyboardAfterShown(Surface& surface);

// ---- wayland_backend.cpp ------------------------------------------------------------------
Window* FindWindow(HWND window);
Window* CoverWindow();
// An output is ready (new, or described for the first time): the cover gets a surface there.
void OutputReady(Output& output);
// An output went: its surfaces go; a cover without any left is destroyed elsewhere.
void OutputGone(std::uint32_t global);
// A surface of a window was closed by the compositor.
void SurfaceClosed(Surface* surface);

}  // namespace platform::wayland
