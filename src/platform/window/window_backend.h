// Inside the window service: what a backend (x11/, wayland/, headless/) implements, and what the
// generic layer (window_service.cpp: classes, window records, the queue, timers, dispatch)
// offers the backend. Not for the system's code: it uses window.h, messages.h,
// display_devices.h and bitmap.h.
//
// A port implements:
//   CreateNative / AttachNative / DestroyNative   windows
//   ClientRect / Exists / Find / Desktop           questions about any window of the display
//   ApplyCursor                                    the cursor of one of our windows
//   Pump / Wait                                    turn native events into queued messages
//   Devices                                        the display devices, virtual coordinates
//   FailureText                                    why a window could not be made (optional)
//   PutPixels                                      a 1:1 picture into a window
//   NativeHandlesOf / WatchTargets / UnwatchTargets  what a window is natively, for EGL
//   ToolkitParentId                                and for a dialog's parent (optional: by
//                                                  default, no native window)
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window/display_devices.h"
#include "platform/window/messages.h"
#include "platform/window/native_handles.h"

namespace platform::window {

struct NativeWindowDesc {
  const char* className = "";
  const char* title = "";
  DWORD style = 0;
  DWORD exStyle = 0;
  RECT rect{};      // client rectangle: virtual-screen pixels, or the parent's client pixels
  HWND parent = 0;  // WS_CHILD: the parent (ours or another process's)
  HWND owner = 0;   // top-level: the owner window, or 0
};

// One display device with its monitor, as the enumeration reports it.
struct DisplayDevice {
  std::string name;                // "\\.\DISPLAY1" or "DISPLAY"
  std::string description;         // DeviceString
  std::string monitorName;         // "" when there is no monitor below the device
  std::string monitorDescription;
  DWORD flags = 0;                 // DISPLAY_DEVICE_*
  RECT rect{};                     // virtual-screen pixels (only meaningful when attached)
  DWORD bitsPerPixel = 32;
  DWORD frequency = 60;
  bool hasMonitorHandle = true;    // MonitorFromRect may answer this device
};

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;
  // 0 on failure.
  virtual HWND CreateNative(const NativeWindowDesc& desc) = 0;
  virtual bool AttachNative(HWND host) = 0;
  // attached: a host's window to let go, not to destroy.
  virtual void DestroyNative(HWND window, bool attached) = 0;
  virtual bool ClientRect(HWND window, RECT* rect) = 0;
  virtual bool Exists(HWND window) = 0;
  virtual HWND Find(const char* className, const char* title) = 0;
  virtual HWND Desktop() = 0;
  virtual void ApplyCursor(HWND window, HCURSOR cursor) = 0;
  // Reads the native events that are there, without waiting, into the queue.
  virtual void Pump() = 0;
  // Waits up to `ms` (-1: without end) for a native event. False when none can ever come.
  virtual bool Wait(int ms) = 0;
  virtual std::vector<DisplayDevice> Devices() = 0;
  // Why the last window could not be made or attached, in words for the user ("" when the
  // backend cannot tell).
  virtual std::string FailureText() { return {}; }
  virtual bool PutPixels(HWND window, int x, int y, int width, int height,
                         const std::uint32_t* rgb, int stride) = 0;
  // native_handles.h. The default suits a backend without a native window system: an existing
  // window has no platform and no targets.
  virtual bool NativeHandlesOf(HWND window, NativeHandles* out, std::string* why) {
    *out = NativeHandles{};
    if (Exists(window)) return true;
    *why = "no such window";
    return false;
  }
  virtual std::uintptr_t ToolkitParentId(HWND /*window*/) { return 0; }
  virtual void WatchTargets(void* /*watcher*/, NativeTargetGoneFn /*gone*/) {}
  virtual void UnwatchTargets(void* /*watcher*/) {}
  virtual void FramesPresented(HWND /*window*/) {}
  // platform::WindowSeen and the targets' frame pacing (native_handles.h).
  virtual bool FramesWanted() { return true; }
  virtual bool TargetWantsFrame(std::uint64_t /*id*/) { return true; }
  virtual void TargetPresenting(std::uint64_t /*id*/) {}
};

// The backend in use: the default one, or one set by tests.
WindowBackend& Backend();
void SetBackend(WindowBackend* backend);  // null: back to the default choice
// X11 or Wayland, as native_windows.h chose (with no display the X11 backend answers every
// creation with failure).
WindowBackend& DefaultBackend();
WindowBackend& X11WindowBackend();      // x11/x11_backend.cpp
WindowBackend& WaylandWindowBackend();  // wayland/wayland_backend.cpp

// ---- offered by the generic layer to backends ----------------------------------------
// Appends an input or notification message to the queue.
void QueueMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// A window of ours was destroyed by someone else: WM_DESTROY is sent, the record dropped.
void WindowDestroyedElsewhere(HWND window);
// Something a loop waiting for messages should look at again (a window came into view): ends
// a MsgWaitForMultipleObjects under way, or the next one, as a message would.
void WakeMessageWait();
// Whether the window is one of ours (created or attached), and whether it was attached.
bool IsOurWindow(HWND window);
// Our top-level windows that we created (not attached hosts), in creation order.
std::vector<HWND> OwnTopLevelWindows();
// The cursor last set with SetCursor (0 = hidden), for windows created later.
HCURSOR CurrentCursor();
// Forgets every class, window, queued message and timer (tests; a fresh process).
void ResetWindowService();

}  // namespace platform::window
