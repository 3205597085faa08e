// The seat's keyboard, pointer and touch as the messages the X11 backend sends (messages.h):
//   key: WM_KEYDOWN / WM_SYSKEYDOWN (Alt alone or held, F10) and the ...UP messages; the keys
//     already held when the keyboard enters give nothing, and the client repeats nothing
//   buttons: WM_LBUTTONDOWN / WM_RBUTTONDOWN / WM_MBUTTONDOWN / WM_XBUTTONDOWN and ...UP
//   scroll: WM_MOUSEWHEEL / WM_MOUSEHWHEEL, one 120 step per axis event
//   touch: as the left button (WM_LBUTTONDOWN at the touch point, WM_LBUTTONUP)
//   pointer motion that changes the pointer's pixel: WM_SETCURSOR, then WM_MOUSEMOVE; the
//     pointer entering a surface only tells where it is
//   keyboard focus: WM_ACTIVATEAPP(1) when it comes to a surface of ours; WM_ACTIVATEAPP(0)
//     when it has left all of them: compositors move it between a process's surfaces with a
//     leave and an enter, so a leave counts only if no enter has come by the answer to a sync
//     sent after it (the compositor's order, not a time, which a busy machine stretches)
//   input taken by another client: the pointer leaving us for nothing, then the keyboard
//     leaving and coming straight back to the same surface, is the compositor clearing our
//     focus for someone else (sway 1.7 does so when a lock's input inhibitor starts, and then
//     sends us no keys; the keyboard alone does the same when an output is added); and a
//     cover whose first frame was shown without the keyboard ever coming runs under something
//     that holds it. Both are WM_ACTIVATEAPP(0): the saver gives way rather than run unseen
//     or under a lock.
#include <linux/input-event-codes.h>
#include <sys/mman.h>
#include <unistd.h>
#include <xkbcommon/xkbcommon.h>

#include <map>

#include "platform/window/keysym_keys.h"
#include "platform/window/wayland/wayland_session.h"

namespace platform::wayland {
namespace {
using platform::window::QueueMessage;

std::map<std::int32_t, HWND>& TouchWindows() {
  static std::map<std::int32_t, HWND> touches;
  return touches;
}

LPARAM PointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(x & 0xFFFF));
}

// Where a surface's top-left corner is in the compositor's space.
void SurfaceOrigin(const Surface& s, int* x, int* y) {
  const Output* o = FindOutput(s.outputGlobal);
  *x = o != nullptr ? o->x : 0;
  *y = o != nullptr ? o->y : 0;
}

void ToTopLevels(UINT message, WPARAM wParam) {
  for (HWND w : platform::window::OwnTopLevelWindows()) QueueMessage(w, message, wParam, 0);
}

// The keyboard is no longer ours (or never was): the application is deactivated.
void Deactivate() {
  S().input.appActive = false;
  ToTopLevels(WM_ACTIVATEAPP, 0);
}

// ---- keyboard -----------------------------------------------------------------------------
void DropKeymap() {
  Input& in = S().input;
  if (in.state != nullptr) xkb_state_unref(in.state);
  if (in.keymap != nullptr) xkb_keymap_unref(in.keymap);
  in.state = nullptr;
  in.keymap = nullptr;
}

void Keymap(void*, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
  Input& in = S().input;
  if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
    void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (text != MAP_FAILED) {
      if (in.xkb == nullptr) in.xkb = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
      // The map ends with a NUL within `size` bytes; the length form stops at it.
      xkb_keymap* keymap =
          in.xkb == nullptr ? nullptr
                            : xkb_keymap_new_from_buffer(in.xkb, static_cast<const char*>(text),
                                                         size - 1, XKB_KEYMAP_FORMAT_TEXT_V1,
                                                         XKB_KEYMAP_COMPILE_NO_FLAGS);
      munmap(text, size);
      if (keymap != nullptr) {
        DropKeymap();
        in.keymap = keymap;
        in.state = xkb_state_new(keymap);
      }
    }
  }
  close(fd);
}

void KeyboardEnter(void*, wl_keyboard*, std::uint32_t, wl_surface* surface, wl_array*) {
  Input& in = S().input;
  if (FindSurface(surface) == nullptr) return;
  if (in.keyboardLeft && surface == in.leftSurface && in.pointerTaken && in.appActive) {
    Deactivate();
  }
  in.keyboardFocus = surface;
  in.keyboardLeft = false;
  in.everFocused = true;
  if (!in.appActive) {
    in.appActive = true;
    ToTopLevels(WM_ACTIVATEAPP, 1);
  }
}

void FocusSyncDone(void*, wl_callback* callback, std::uint32_t) {
  Input& in = S().input;
  wl_callback_destroy(callback);
  if (in.focusSync == callback) in.focusSync = nullptr;
  if (!in.keyboardLeft || in.keyboardFocus != nullptr) return;
  in.keyboardLeft = false;
  if (in.appActive) Deactivate();
}
const wl_callback_listener kFocusSyncListener = {FocusSyncDone};

void KeyboardLeave(void*, wl_keyboard*, std::uint32_t, wl_surface* surface) {
  Input& in = S().input;
  // A null surface is one of ours that we destroyed: no one else took the keyboard.
  if (surface == nullptr || surface != in.keyboardFocus) return;
  in.keyboardFocus = nullptr;
  in.keyboardLeft = true;
  in.leftSurface = surface;
  if (in.focusSync == nullptr) {
    in.focusSync = wl_display_sync(S().display);
    wl_callback_add_listener(in.focusSync, &kFocusSyncListener, nullptr);
  }
}

void Key(void*, wl_keyboard*, std::uint32_t, std::uint32_t, std::uint32_t key,
         std::uint32_t state) {
  Input& in = S().input;
  const Surface* s = FindSurface(in.keyboardFocus);
  if (s == nullptr) return;
  const std::uint32_t code = key + 8;  // xkb's keycodes are evdev's plus 8, as X11's are
  const xkb_keysym_t sym = in.state != nullptr ? xkb_state_key_get_one_sym(in.state, code) : 0;
  const WPARAM vk = sym != 0 ? platform::window::VirtualKeyFromKeysym(sym) : VK_OEM_1;
  const bool altDown =
      vk == VK_MENU || (in.state != nullptr &&
                        xkb_state_mod_name_is_active(in.state, XKB_MOD_NAME_ALT,
                                                     XKB_STATE_MODS_EFFECTIVE) > 0);
  const bool system = altDown || vk == VK_F10;
  const bool down = state == WL_KEYBOARD_KEY_STATE_PRESSED;
  LPARAM l = 1 | static_cast<LPARAM>((code & 0xFF) << 16);
  if (altDown) l |= KF_ALTDOWN_LPARAM;
  if (!down) l |= LPARAM{3} << 30;
  const UINT m = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  QueueMessage(s->window, m, vk, l);
}

void Modifiers(void*, wl_keyboard*, std::uint32_t, std::uint32_t depressed,
               std::uint32_t latched, std::uint32_t locked, std::uint32_t group) {
  Input& in = S().input;
  if (in.state != nullptr) xkb_state_update_mask(in.state, depressed, latched, locked, 0, 0, group);
}

void RepeatInfo(void*, wl_keyboard*, std::int32_t, std::int32_t) {}

const wl_keyboard_listener kKeyboardListener = {Keymap, KeyboardEnter, KeyboardLeave,
                                                Key,    Modifiers,     RepeatInfo};

// ---- pointer ------------------------------------------------------------------------------
void PointerEnter(void*, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x,
                  wl_fixed_t y) {
  Input& in = S().input;
  const Surface* s = FindSurface(surface);
  if (s == nullptr) return;
  in.pointerFocus = surface;
  in.pointerSerial = serial;
  in.pointerTaken = false;
  int ox = 0, oy = 0;
  SurfaceOrigin(*s, &ox, &oy);
  in.pointerX = ox + wl_fixed_to_int(x);
  in.pointerY = oy + wl_fixed_to_int(y);
  in.havePointer = true;
  ApplyPointerCursor();
}

void PointerLeave(void*, wl_pointer*, std::uint32_t, wl_surface* surface) {
  Input& in = S().input;
  if (surface != nullptr && surface == in.pointerFocus) {
    in.pointerFocus = nullptr;
    in.pointerTaken = true;  // until it enters one of ours again
  }
}

void Motion(void*, wl_pointer*, std::uint32_t, wl_fixed_t x, wl_fixed_t y) {
  Input& in = S().input;
  const Surface* s = FindSurface(in.pointerFocus);
  if (s == nullptr) return;
  int ox = 0, oy = 0;
  SurfaceOrigin(*s, &ox, &oy);
  const int localX = wl_fixed_to_int(x), localY = wl_fixed_to_int(y);
  const int globalX = ox + localX, globalY = oy + localY;
  if (in.havePointer && globalX == in.pointerX && globalY == in.pointerY) return;
  in.havePointer = true;
  in.pointerX = globalX;
  in.pointerY = globalY;
  QueueMessage(s->window, WM_SETCURSOR, s->window,
               HTCLIENT | (static_cast<LPARAM>(WM_MOUSEMOVE) << 16));
  QueueMessage(s->window, WM_MOUSEMOVE, 0, PointParam(localX, localY));
}

void Button(void*, wl_pointer*, std::uint32_t, std::uint32_t, std::uint32_t button,
            std::uint32_t state) {
  Input& in = S().input;
  const Surface* s = FindSurface(in.pointerFocus);
  if (s == nullptr) return;
  int ox = 0, oy = 0;
  SurfaceOrigin(*s, &ox, &oy);
  const LPARAM at = PointParam(in.pointerX - ox, in.pointerY - oy);
  const bool down = state == WL_POINTER_BUTTON_STATE_PRESSED;
  switch (button) {
    case BTN_LEFT: QueueMessage(s->window, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0x0001, at); return;
    case BTN_RIGHT: QueueMessage(s->window, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0x0002, at); return;
    case BTN_MIDDLE: QueueMessage(s->window, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, 0x0010, at); return;
    default: {
      const WPARAM which = (button == BTN_EXTRA || button == BTN_FORWARD) ? 2 : 1;
      QueueMessage(s->window, down ? WM_XBUTTONDOWN : WM_XBUTTONUP, which << 16, at);
      return;
    }
  }
}

void Axis(void*, wl_pointer*, std::uint32_t, std::uint32_t axis, wl_fixed_t value) {
  Input& in = S().input;
  const Surface* s = FindSurface(in.pointerFocus);
  if (s == nullptr || value == 0) return;
  const bool vertical = axis == WL_POINTER_AXIS_VERTICAL_SCROLL;
  // Wayland counts down and right as positive; Win32's wheel counts away from the user (up)
  // and right as positive.
  const int delta = vertical ? (value > 0 ? -120 : 120) : (value > 0 ? 120 : -120);
  QueueMessage(s->window, vertical ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL,
               static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16,
               PointParam(in.pointerX, in.pointerY));
}

void Frame(void*, wl_pointer*) {}
void AxisSource(void*, wl_pointer*, std::uint32_t) {}
void AxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void AxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void AxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}

const wl_pointer_listener kPointerListener = {PointerEnter, PointerLeave, Motion,
                                              Button,       Axis,         Frame,
                                              AxisSource,   AxisStop,     AxisDiscrete,
                                              AxisValue120};

// ---- touch --------------------------------------------------------------------------------
void TouchDown(void*, wl_touch*, std::uint32_t, std::uint32_t, wl_surface* surface,
               std::int32_t id, wl_fixed_t x, wl_fixed_t y) {
  const Surface* s = FindSurface(surface);
  if (s == nullptr) return;
  TouchWindows()[id] = s->window;
  QueueMessage(s->window, WM_LBUTTONDOWN, 0x0001, PointParam(wl_fixed_to_int(x), wl_fixed_to_int(y)));
}

void TouchUp(void*, wl_touch*, std::uint32_t, std::uint32_t, std::int32_t id) {
  auto it = TouchWindows().find(id);
  if (it == TouchWindows().end()) return;
  if (platform::window::IsOurWindow(it->second)) QueueMessage(it->second, WM_LBUTTONUP, 0, 0);
  TouchWindows().erase(it);
}

void TouchMotion(void*, wl_touch*, std::uint32_t, std::int32_t, wl_fixed_t, wl_fixed_t) {}
void TouchFrame(void*, wl_touch*) {}
void TouchCancel(void*, wl_touch*) { TouchWindows().clear(); }
void TouchShape(void*, wl_touch*, std::int32_t, wl_fixed_t, wl_fixed_t) {}
void TouchOrientation(void*, wl_touch*, std::int32_t, wl_fixed_t) {}

const wl_touch_listener kTouchListener = {TouchDown,   TouchUp,    TouchMotion,     TouchFrame,
                                          TouchCancel, TouchShape, TouchOrientation};

// ---- seat ---------------------------------------------------------------------------------
void ReleaseDevices(bool keyboard, bool pointer, bool touch) {
  Input& in = S().input;
  if (keyboard && in.keyboard != nullptr) {
    wl_keyboard_release(in.keyboard);
    in.keyboard = nullptr;
    in.keyboardFocus = nullptr;
  }
  if (pointer && in.pointer != nullptr) {
    wl_pointer_release(in.pointer);
    in.pointer = nullptr;
    in.pointerFocus = nullptr;
  }
  if (touch && in.touch != nullptr) {
    wl_touch_release(in.touch);
    in.touch = nullptr;
    TouchWindows().clear();
  }
}

void Capabilities(void*, wl_seat* seat, std::uint32_t caps) {
  Input& in = S().input;
  if ((caps & WL_SEAT_CAPABILITY_KEYBOARD) != 0 && in.keyboard == nullptr) {
    in.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(in.keyboard, &kKeyboardListener, nullptr);
  }
  if ((caps & WL_SEAT_CAPABILITY_POINTER) != 0 && in.pointer == nullptr) {
    in.pointer = wl_seat_get_pointer(seat);
    if (S().pointerQueue == nullptr) S().pointerQueue = wl_display_create_queue(S().display);
    if (S().pointerQueue != nullptr) {
      wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(in.pointer), S().pointerQueue);
    }
    wl_pointer_add_listener(in.pointer, &kPointerListener, nullptr);
  }
  if ((caps & WL_SEAT_CAPABILITY_TOUCH) != 0 && in.touch == nullptr) {
    in.touch = wl_seat_get_touch(seat);
    wl_touch_add_listener(in.touch, &kTouchListener, nullptr);
  }
  ReleaseDevices((caps & WL_SEAT_CAPABILITY_KEYBOARD) == 0, (caps & WL_SEAT_CAPABILITY_POINTER) == 0,
                 (caps & WL_SEAT_CAPABILITY_TOUCH) == 0);
}

void SeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {Capabilities, SeatName};
}  // namespace

void BindSeat(wl_seat* seat) {
  S().seat = seat;
  wl_seat_add_listener(seat, &kSeatListener, nullptr);
}

void ReleaseSeat() {
  ReleaseDevices(true, true, true);
  for (wl_callback** c : {&S().input.focusSync, &S().input.shownFrame, &S().input.shownSync}) {
    if (*c != nullptr) wl_callback_destroy(*c);
    *c = nullptr;
  }
  if (S().seat != nullptr) {
    wl_seat_release(S().seat);
    S().seat = nullptr;
  }
}

void ForgetSurfaceInput(wl_surface* surface) {
  Input& in = S().input;
  if (in.pointerFocus == surface) in.pointerFocus = nullptr;
  // A surface of ours going (its output went) is no change of application.
  if (in.keyboardFocus == surface) in.keyboardFocus = nullptr;
  if (in.leftSurface == surface) in.leftSurface = nullptr;
}

namespace {
void ShownSyncDone(void*, wl_callback* callback, std::uint32_t) {
  Input& in = S().input;
  wl_callback_destroy(callback);
  in.shownSync = nullptr;
  // A seat without a keyboard says nothing: touch-only machines end the saver by touch.
  if (in.everFocused || in.keyboard == nullptr) return;
  Deactivate();
}
const wl_callback_listener kShownSyncListener = {ShownSyncDone};

void ShownFrameDone(void*, wl_callback* callback, std::uint32_t) {
  Input& in = S().input;
  wl_callback_destroy(callback);
  in.shownFrame = nullptr;
  if (in.everFocused) return;
  // The compositor gives the keyboard when it maps the surface; whatever it sends for that
  // comes before the answer to this.
  in.shownSync = wl_display_sync(S().display);
  wl_callback_add_listener(in.shownSync, &kShownSyncListener, nullptr);
}
const wl_callback_listener kShownFrameListener = {ShownFrameDone};
}  // namespace

void DispatchPointerEvents() {
  if (S().pointerQueue == nullptr) return;
  if (wl_display_dispatch_queue_pending(S().display, S().pointerQueue) < 0) ConnectionLost();
}

namespace {
void PointerSyncDone(void* done, wl_callback* callback, std::uint32_t) {
  wl_callback_destroy(callback);
  *static_cast<bool*>(done) = true;
}
const wl_callback_listener kPointerSyncListener = {PointerSyncDone};
}  // namespace

void AwaitPointerAfterFirstFrame() {
  Input& in = S().input;
  if (in.pointerAwaited || in.pointer == nullptr || S().pointerQueue == nullptr) return;
  in.pointerAwaited = true;
  if (in.pointerFocus != nullptr) return;  // already heard: the cursor is set
  // The compositor handles the frame's commit (and maps the surface, and sends the pointer's
  // enter) before it answers a sync sent after it. Only the pointer's queue is dispatched:
  // everything else waits for the main loop as before.
  auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(S().display));
  if (wrapped == nullptr) return;
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), S().pointerQueue);
  wl_callback* sync = wl_display_sync(wrapped);
  wl_proxy_wrapper_destroy(wrapped);
  bool done = false;
  wl_callback_add_listener(sync, &kPointerSyncListener, &done);
  while (!done) {
    if (wl_display_dispatch_queue(S().display, S().pointerQueue) < 0) ConnectionLost();
  }
}

void WatchKeyboardAfterShown(Surface& surface) {
  Input& in = S().input;
  // The first cover surface of the process decides.
  if (in.shownWatched || in.everFocused) return;
  in.shownWatched = true;
  // Takes effect with the next commit, which is the first frame EGL presents there.
  in.shownFrame = wl_surface_frame(surface.surface);
  wl_callback_add_listener(in.shownFrame, &kShownFrameListener, nullptr);
}

void ApplyPointerCursor() {
  Input& in = S().input;
  if (in.pointer == nullptr || in.pointerFocus == nullptr) return;
  // Hidden: no cursor surface. Otherwise the compositor keeps the cursor it shows.
  if (platform::window::CurrentCursor() == 0) {
    wl_pointer_set_cursor(in.pointer, in.pointerSerial, nullptr, 0, 0);
  }
}

}  // namespace platform::wayland
