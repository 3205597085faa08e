// The X11 window backend: windows, cursor, look-ups, and X events turned into messages.
// Index: [connection] [create] [look-ups] [events] [pictures]
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/cursorfont.h>
#include <X11/extensions/Xrandr.h>
#include <fcntl.h>
#include <poll.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <thread>

#include "platform/os/clock.h"
#include "platform/os/text_encoding.h"
#include "platform/window/x11/x11_dpms.h"
#include "platform/window/x11/x11_internal.h"
#include "platform/window/x11/x11_native.h"

namespace platform::x11 {
namespace {
// ---- [connection] -----------------------------------------------------------------------
// Mesa's software renderer can wait forever on a connection whose server has died, and then
// the main thread never comes back to Xlib to hear of it. A small thread watches the socket
// for the hang-up and ends the process as ServerGone does. It polls a copy of the descriptor,
// so a later close of the connection cannot leave it watching some other file.
void WatchServer(Display* display) {
  const int fd = fcntl(ConnectionNumber(display), F_DUPFD_CLOEXEC, 0);
  if (fd < 0) return;
  const std::string line =
      std::string("marwick3d: the X server ") + DisplayString(display) + " went away; ending\n";
  std::thread([fd, line] {
    pollfd watch{fd, POLLRDHUP, 0};
    while (poll(&watch, 1, -1) < 0 && errno == EINTR) {
    }
    if ((watch.revents & (POLLHUP | POLLRDHUP | POLLERR)) != 0) {
      const ssize_t written = write(STDERR_FILENO, line.data(), line.size());
      (void)written;
      _exit(1);
    }
  }).detach();
}

// An X server refuses connections for a moment now and then: while it resets, which it does
// when its last client leaves (a tool that looked at the display and went, a session that
// had just one client), it accepts and drops, or its queue is full. A connection that nobody
// listens for is not asked again.
Display* OpenWithRetries(std::string* why) {
  const char* name = std::getenv("DISPLAY");
  if (name == nullptr || *name == '\0') {
    *why = "no X display (DISPLAY is not set)";
    return nullptr;
  }
  constexpr int kTries = 8;
  int error = 0;
  for (int attempt = 0; attempt < kTries; ++attempt) {
    if (attempt > 0) usleep(25000u << std::min(attempt - 1, 4));  // 25 ms, doubling to 400
    errno = 0;
    if (Display* display = XOpenDisplay(nullptr)) return display;
    error = errno;
    if (error == ENOENT || error == ECONNREFUSED) break;  // no server there at all
  }
  *why = std::string("cannot connect to the X display \"") + name + "\"" +
         (error != 0 ? std::string(" (") + std::strerror(error) + ")" : std::string());
  return nullptr;
}

struct Connection {
  Display* display = nullptr;
  std::string failure;  // why there is none
};

const Connection& OpenOnce() {
  static const Connection connection = [] {
    Connection c;
    XInitThreads();  // the GL driver may talk to the server from threads of its own
    c.display = OpenWithRetries(&c.failure);
    if (c.display != nullptr) InstallErrorHandler();
    return c;
  }();
  return connection;
}

LPARAM PointParam(int x, int y) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(y & 0xFFFF) << 16) |
                             static_cast<std::uint32_t>(x & 0xFFFF));
}

class X11Backend : public platform::window::WindowBackend {
 public:
  HWND CreateNative(const platform::window::NativeWindowDesc& d) override;
  bool AttachNative(HWND host) override;
  void DestroyNative(HWND window, bool attached) override;
  bool ClientRect(HWND window, RECT* rect) override;
  bool Exists(HWND window) override;
  HWND Find(const char* className, const char* title) override;
  HWND Desktop() override;
  void ApplyCursor(HWND window, HCURSOR cursor) override;
  void Pump() override;
  bool Wait(int ms) override;
  std::vector<platform::window::DisplayDevice> Devices() override;
  std::string FailureText() override { return failure_; }
  bool PutPixels(HWND window, int x, int y, int width, int height, const std::uint32_t* rgb,
                 int stride) override;
  // The shared connection and the window itself, which stays one surface for its life.
  bool NativeHandlesOf(HWND window, platform::window::NativeHandles* out,
                       std::string* why) override {
    Display* display = nullptr;
    ::Window xwindow = 0;
    unsigned long visual = 0;
    if (!platform::x11::WindowForGl(window, &display, &xwindow, &visual, why)) return false;
    *out = platform::window::NativeHandles{};
    out->eglPlatform = EGL_PLATFORM_X11_KHR;
    out->display = display;
    out->visualId = visual;
    out->targets.push_back(platform::window::NativeTarget{xwindow, xwindow, 0, 0});
    return true;
  }
  // An HWND is the X window id itself.
  std::uintptr_t ToolkitParentId(HWND window) override { return window; }
  bool FramesWanted() override;

 private:
  bool Ready();
  void TakeKeyboard(::Window w);
  bool KeyboardFree();
  void KeyboardLost();
  bool Matches(::Window w, const char* className, const std::string& title);
  void Handle(XEvent& e);
  void CheckFocus();
  void ToTopLevels(UINT message, WPARAM wParam, LPARAM lParam);
  void SetHidden(std::set<HWND>& set, HWND window, bool hidden);
  bool MonitorOff();

  Display* dpy_ = nullptr;
  ::Window root_ = 0;
  Atom wmProtocols_ = 0, wmDelete_ = 0, netWmPing_ = 0, netWmName_ = 0, utf8_ = 0,
       netWmPid_ = 0, netWmState_ = 0, netWmStateAbove_ = 0;
  Cursor hidden_ = 0, arrow_ = 0;
  int rrEventBase_ = -1;
  int originX_ = 0, originY_ = 0;
  bool originKnown_ = false;
  bool havePointer_ = false;
  int pointerX_ = 0, pointerY_ = 0;
  bool appActive_ = false;
  bool focusCheck_ = false;
  // The overlay that has the input focus. It holds no grab (a lock must be able to take the
  // keyboard), so it watches for one: another client's grab takes the keyboard from it.
  ::Window keyboardWindow_ = 0;
  bool keyboardFree_ = false;  // no other client held a grab since it took the focus
  std::chrono::steady_clock::time_point keyboardAsked_;
  unsigned long probeFrom_ = 0, probeTo_ = 0;  // serials of our own test of the keyboard
  std::map<HWND, std::pair<int, int>> sizes_;
  // Our windows that show nothing now: unmapped, or fully covered by other windows.
  std::set<HWND> unmapped_, obscured_;
  int dpms_ = -1;  // the server has DPMS: 1, not: 0, not asked yet: -1
  bool monitorOff_ = false;
  std::chrono::steady_clock::time_point dpmsAsked_;
  std::string failure_;  // why the last window could not be made or attached
};

bool X11Backend::Ready() {
  if (dpy_ != nullptr) return true;
  dpy_ = OpenOnce().display;
  if (dpy_ == nullptr) {
    failure_ = OpenOnce().failure;
    return false;
  }
  root_ = DefaultRootWindow(dpy_);
  wmProtocols_ = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  wmDelete_ = XInternAtom(dpy_, "WM_DELETE_WINDOW", False);
  netWmPing_ = XInternAtom(dpy_, "_NET_WM_PING", False);
  netWmName_ = XInternAtom(dpy_, "_NET_WM_NAME", False);
  utf8_ = XInternAtom(dpy_, "UTF8_STRING", False);
  netWmPid_ = XInternAtom(dpy_, "_NET_WM_PID", False);
  netWmState_ = XInternAtom(dpy_, "_NET_WM_STATE", False);
  netWmStateAbove_ = XInternAtom(dpy_, "_NET_WM_STATE_ABOVE", False);
  static const char kBlank[8] = {0};
  const Pixmap blank = XCreateBitmapFromData(dpy_, root_, kBlank, 8, 8);
  XColor black{};
  hidden_ = XCreatePixmapCursor(dpy_, blank, blank, &black, &black, 0, 0);
  XFreePixmap(dpy_, blank);
  arrow_ = XCreateFontCursor(dpy_, XC_left_ptr);
  int errorBase = 0;
  if (XRRQueryExtension(dpy_, &rrEventBase_, &errorBase)) {
    XRRSelectInput(dpy_, root_, RRScreenChangeNotifyMask);
  } else {
    rrEventBase_ = -1;
  }
  return true;
}

// ---- [create] ---------------------------------------------------------------------------
HWND X11Backend::CreateNative(const platform::window::NativeWindowDesc& d) {
  if (!Ready()) return 0;
  const bool child = (d.style & WS_CHILD) != 0;
  const bool overlay = !child && (d.style & WS_POPUP) != 0 && (d.exStyle & WS_EX_TOPMOST) != 0;
  if (!child && !originKnown_) Devices();
  const int x = d.rect.left + (child ? 0 : originX_);
  const int y = d.rect.top + (child ? 0 : originY_);
  const unsigned width = static_cast<unsigned>(d.rect.right - d.rect.left);
  const unsigned height = static_cast<unsigned>(d.rect.bottom - d.rect.top);

  XSetWindowAttributes a{};
  a.background_pixel = 0;  // black, the class background, in any TrueColor visual
  a.border_pixel = 0;
  a.override_redirect = overlay ? True : False;
  a.event_mask = ExposureMask | StructureNotifyMask | KeyPressMask | KeyReleaseMask |
                 ButtonPressMask | ButtonReleaseMask | PointerMotionMask | FocusChangeMask |
                 VisibilityChangeMask;
  ::Window w = 0;
  {
    ErrorTrap trap(dpy_);
    w = XCreateWindow(dpy_, child ? static_cast<::Window>(d.parent) : root_, x, y, width, height,
                      0, CopyFromParent, InputOutput, CopyFromParent,
                      CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWEventMask, &a);
    if (trap.Failed()) {
      failure_ = "the X server refused the window: " + trap.What();
      return 0;
    }
  }
  if (w == 0) {
    failure_ = "the X server made no window";
    return 0;
  }

  XClassHint hint{};
  std::string instanceName = "marwick3d";
  std::string className = d.className;
  hint.res_name = instanceName.data();
  hint.res_class = className.data();
  XSetClassHint(dpy_, w, &hint);
  const std::string title = platform::Cp1251ToUtf8(d.title);
  XStoreName(dpy_, w, title.c_str());
  XChangeProperty(dpy_, w, netWmName_, utf8_, 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title.data()),
                  static_cast<int>(title.size()));
  if (!child) {
    Atom protocols[2] = {wmDelete_, netWmPing_};
    XSetWMProtocols(dpy_, w, protocols, 2);
    const long pid = static_cast<long>(getpid());
    XChangeProperty(dpy_, w, netWmPid_, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XSizeHints* size = XAllocSizeHints();
    size->flags = USPosition | PPosition | USSize | PSize;
    size->x = x;
    size->y = y;
    size->width = static_cast<int>(width);
    size->height = static_cast<int>(height);
    if ((d.style & WS_THICKFRAME) == 0) {
      size->flags |= PMinSize | PMaxSize;
      size->min_width = size->max_width = static_cast<int>(width);
      size->min_height = size->max_height = static_cast<int>(height);
    }
    XSetWMNormalHints(dpy_, w, size);
    XFree(size);
    if (d.owner != 0) XSetTransientForHint(dpy_, w, static_cast<::Window>(d.owner));
    if (!overlay && (d.exStyle & WS_EX_TOPMOST) != 0) {
      XChangeProperty(dpy_, w, netWmState_, XA_ATOM, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&netWmStateAbove_), 1);
    }
  }
  sizes_[w] = {static_cast<int>(width), static_cast<int>(height)};
  if (!havePointer_) {
    ::Window r = 0, c = 0;
    int wx = 0, wy = 0;
    unsigned mask = 0;
    if (XQueryPointer(dpy_, root_, &r, &c, &pointerX_, &pointerY_, &wx, &wy, &mask)) {
      havePointer_ = true;
    }
  }
  if ((d.style & WS_VISIBLE) != 0) {
    XMapRaised(dpy_, w);
    if (overlay && d.owner == 0) TakeKeyboard(w);
  }
  XFlush(dpy_);
  return static_cast<HWND>(w);
}

// A full-screen overlay covers every other window, so the keyboard must come to it: it takes
// the input focus. It does not keep a grab, which would make a lock started later fail to
// take the keyboard while the saver stays on top of it.
void X11Backend::TakeKeyboard(::Window w) {
  XSync(dpy_, False);
  keyboardWindow_ = w;
  keyboardFree_ = false;
  keyboardAsked_ = std::chrono::steady_clock::now();
  ErrorTrap trap(dpy_);
  XSetInputFocus(dpy_, w, RevertToParent, CurrentTime);
  trap.Failed();
  for (int attempt = 0; attempt < 50 && !KeyboardFree(); ++attempt) {
    usleep(10000);  // not viewable yet, or another client holds it for a moment
  }
}

// Whether another client holds the keyboard: a grab of our own, let go at once, succeeds only
// when none does. The focus is already ours, so our grab moves no focus and sends no events.
bool X11Backend::KeyboardFree() {
  if (keyboardFree_ || keyboardWindow_ == 0) return keyboardFree_;
  probeFrom_ = NextRequest(dpy_);
  const int status = XGrabKeyboard(dpy_, keyboardWindow_, True, GrabModeAsync, GrabModeAsync,
                                   CurrentTime);
  if (status == GrabSuccess) XUngrabKeyboard(dpy_, CurrentTime);
  probeTo_ = NextRequest(dpy_);
  XFlush(dpy_);
  keyboardFree_ = status == GrabSuccess;
  return keyboardFree_;
}

// Another client has the keyboard (a lock, a modal shield): the saver gives way to it.
void X11Backend::KeyboardLost() {
  keyboardWindow_ = 0;
  appActive_ = false;
  ToTopLevels(WM_ACTIVATEAPP, 0, 0);
}

bool X11Backend::AttachNative(HWND host) {
  if (!Ready()) return false;
  ErrorTrap trap(dpy_);
  XWindowAttributes attr{};
  const Status found = XGetWindowAttributes(dpy_, static_cast<::Window>(host), &attr);
  // Only structure and exposure: input on a host's window is the host's business (and only
  // one client may select button presses on a window).
  if (found) XSelectInput(dpy_, static_cast<::Window>(host), StructureNotifyMask | ExposureMask);
  if (trap.Failed() || !found) {
    char number[32];
    std::snprintf(number, sizeof number, "0x%lx", static_cast<unsigned long>(host));
    failure_ = std::string("the X window ") + number + " cannot be drawn into" +
               (trap.What().empty() ? std::string() : ": " + trap.What());
    return false;
  }
  sizes_[host] = {attr.width, attr.height};
  return true;
}

void X11Backend::DestroyNative(HWND window, bool attached) {
  if (!Ready()) return;
  sizes_.erase(window);
  ErrorTrap trap(dpy_);
  if (attached) {
    XSelectInput(dpy_, static_cast<::Window>(window), NoEventMask);
  } else {
    if (keyboardWindow_ == window) keyboardWindow_ = 0;
    XDestroyWindow(dpy_, static_cast<::Window>(window));
  }
  trap.Failed();
}

// ---- [look-ups] -------------------------------------------------------------------------
bool X11Backend::ClientRect(HWND window, RECT* rect) {
  if (!Ready()) return false;
  ErrorTrap trap(dpy_);
  XWindowAttributes attr{};
  const Status ok = XGetWindowAttributes(dpy_, static_cast<::Window>(window), &attr);
  if (trap.Failed() || !ok) return false;
  *rect = RECT{0, 0, attr.width, attr.height};
  return true;
}

bool X11Backend::Exists(HWND window) {
  RECT r{};
  return ClientRect(window, &r);
}

bool X11Backend::Matches(::Window w, const char* className, const std::string& title) {
  if (className != nullptr) {
    XClassHint hint{};
    if (!XGetClassHint(dpy_, w, &hint)) return false;
    const bool same = (hint.res_class != nullptr && strcasecmp(hint.res_class, className) == 0);
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
    if (!same) return false;
  }
  if (!title.empty() || className == nullptr) {
    std::string name;
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy_, w, netWmName_, 0, 1024, False, utf8_, &type, &format, &items,
                           &after, &data) == Success &&
        data != nullptr && type == utf8_ && format == 8) {
      name.assign(reinterpret_cast<const char*>(data), items);
    }
    if (data != nullptr) XFree(data);
    if (name.empty()) {
      char* old = nullptr;
      if (XFetchName(dpy_, w, &old) && old != nullptr) {
        name = platform::Cp1251ToUtf8(old);  // Latin-1 in practice; ASCII titles compare alike
        XFree(old);
      }
    }
    if (name != title) return false;
  }
  return true;
}

HWND X11Backend::Find(const char* className, const char* title) {
  if (!Ready()) return 0;
  const std::string wanted = title != nullptr ? platform::Cp1251ToUtf8(title) : std::string();
  ErrorTrap trap(dpy_);
  HWND found = 0;
  // Top-level windows are the root's children, or (under a reparenting window manager) a
  // level or two below the frames the manager put around them.
  std::vector<std::pair<::Window, int>> todo = {{root_, 0}};
  while (!todo.empty() && found == 0) {
    const auto [parent, depth] = todo.back();
    todo.pop_back();
    ::Window r = 0, p = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy_, parent, &r, &p, &children, &count)) continue;
    for (unsigned i = 0; i < count && found == 0; ++i) {
      if (Matches(children[i], className, wanted)) {
        found = static_cast<HWND>(children[i]);
      } else if (depth < 2) {
        todo.push_back({children[i], depth + 1});
      }
    }
    if (children != nullptr) XFree(children);
  }
  trap.Failed();
  return found;
}

HWND X11Backend::Desktop() { return Ready() ? static_cast<HWND>(root_) : 0; }

void X11Backend::ApplyCursor(HWND window, HCURSOR cursor) {
  if (!Ready()) return;
  ErrorTrap trap(dpy_);
  XDefineCursor(dpy_, static_cast<::Window>(window), cursor == 0 ? hidden_ : arrow_);
  trap.Failed();
}

std::vector<platform::window::DisplayDevice> X11Backend::Devices() {
  if (!Ready()) return {};
  auto list = ReadDevices(dpy_, &originX_, &originY_);
  originKnown_ = true;
  return list;
}

// ---- [events] ---------------------------------------------------------------------------
void X11Backend::Pump() {
  if (!Ready()) return;
  // A grab held past a moment (a lock that was there first, an open menu) means the keyboard
  // never came: the saver would be drawn over whatever holds it.
  constexpr auto kKeyboardWait = std::chrono::milliseconds(1500);
  if (keyboardWindow_ != 0 && !KeyboardFree() &&
      std::chrono::steady_clock::now() - keyboardAsked_ > kKeyboardWait) {
    KeyboardLost();
  }
  while (XPending(dpy_) > 0) {
    XEvent e;
    XNextEvent(dpy_, &e);
    Handle(e);
  }
  if (focusCheck_) CheckFocus();
}

bool X11Backend::Wait(int ms) {
  if (!Ready()) return false;
  if (XPending(dpy_) > 0) return true;
  pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
  poll(&p, 1, ms);
  return true;
}

void X11Backend::ToTopLevels(UINT message, WPARAM wParam, LPARAM lParam) {
  for (HWND w : platform::window::OwnTopLevelWindows()) {
    platform::window::QueueMessage(w, message, wParam, lParam);
  }
}

void X11Backend::Handle(XEvent& e) {
  using platform::window::IsOurWindow;
  using platform::window::QueueMessage;
  if (rrEventBase_ >= 0 && e.type == rrEventBase_ + RRScreenChangeNotify) {
    XRRUpdateConfiguration(&e);
    originKnown_ = false;
    ToTopLevels(WM_DISPLAYCHANGE, 32,
                PointParam(DisplayWidth(dpy_, DefaultScreen(dpy_)),
                           DisplayHeight(dpy_, DefaultScreen(dpy_))));
    return;
  }
  const HWND w = static_cast<HWND>(e.xany.window);
  switch (e.type) {
    case DestroyNotify: {
      const HWND gone = static_cast<HWND>(e.xdestroywindow.window);
      sizes_.erase(gone);
      unmapped_.erase(gone);
      obscured_.erase(gone);
      if (keyboardWindow_ == gone) keyboardWindow_ = 0;
      platform::window::WindowDestroyedElsewhere(gone);
      return;
    }
    case Expose:
      if (e.xexpose.count == 0 && IsOurWindow(w)) QueueMessage(w, WM_PAINT, 0, 0);
      return;
    case MapNotify:
    case UnmapNotify:
      if (e.xmap.window == e.xmap.event && IsOurWindow(w)) SetHidden(unmapped_, w, e.type == UnmapNotify);
      return;
    case VisibilityNotify:
      if (IsOurWindow(w)) SetHidden(obscured_, w, e.xvisibility.state == VisibilityFullyObscured);
      return;
    case ConfigureNotify: {
      if (!IsOurWindow(w) || e.xconfigure.window != e.xconfigure.event) return;
      auto& size = sizes_[w];
      if (size.first != e.xconfigure.width || size.second != e.xconfigure.height) {
        size = {e.xconfigure.width, e.xconfigure.height};
        QueueMessage(w, WM_SIZE, 0, PointParam(size.first, size.second));
      }
      return;
    }
    case ClientMessage:
      if (e.xclient.message_type != wmProtocols_ || e.xclient.format != 32) return;
      if (static_cast<Atom>(e.xclient.data.l[0]) == wmDelete_ && IsOurWindow(w)) {
        QueueMessage(w, WM_CLOSE, 0, 0);
      } else if (static_cast<Atom>(e.xclient.data.l[0]) == netWmPing_) {
        XEvent reply = e;
        reply.xclient.window = root_;
        XSendEvent(dpy_, root_, False, SubstructureNotifyMask | SubstructureRedirectMask, &reply);
      }
      return;
    case KeyPress:
    case KeyRelease: {
      if (!IsOurWindow(w)) return;
      const KeyTranslation k = TranslateKey(dpy_, e.xkey);
      LPARAM l = 1 | static_cast<LPARAM>((e.xkey.keycode & 0xFF) << 16);
      if (k.altDown) l |= KF_ALTDOWN_LPARAM;
      if (e.type == KeyRelease) l |= LPARAM{3} << 30;
      const UINT m = e.type == KeyPress ? (k.system ? WM_SYSKEYDOWN : WM_KEYDOWN)
                                        : (k.system ? WM_SYSKEYUP : WM_KEYUP);
      QueueMessage(w, m, k.vk, l);
      return;
    }
    case ButtonPress:
    case ButtonRelease: {
      if (!IsOurWindow(w)) return;
      const bool down = e.type == ButtonPress;
      const LPARAM at = PointParam(e.xbutton.x, e.xbutton.y);
      switch (e.xbutton.button) {
        case 1: QueueMessage(w, down ? WM_LBUTTONDOWN : WM_LBUTTONUP, 0x0001, at); return;
        case 2: QueueMessage(w, down ? WM_MBUTTONDOWN : WM_MBUTTONUP, 0x0010, at); return;
        case 3: QueueMessage(w, down ? WM_RBUTTONDOWN : WM_RBUTTONUP, 0x0002, at); return;
        case 4: case 5: case 6: case 7: {
          if (!down) return;  // a wheel step is one press and release
          const int delta = (e.xbutton.button == 4 || e.xbutton.button == 7) ? 120 : -120;
          const UINT m = e.xbutton.button <= 5 ? WM_MOUSEWHEEL : WM_MOUSEHWHEEL;
          QueueMessage(w, m, static_cast<WPARAM>(static_cast<std::uint16_t>(delta)) << 16,
                       PointParam(e.xbutton.x_root, e.xbutton.y_root));
          return;
        }
        default: {
          const WPARAM which = e.xbutton.button == 8 ? 1 : 2;
          QueueMessage(w, down ? WM_XBUTTONDOWN : WM_XBUTTONUP, which << 16, at);
          return;
        }
      }
    }
    case MotionNotify:
      if (!IsOurWindow(w)) return;
      if (havePointer_ && e.xmotion.x_root == pointerX_ && e.xmotion.y_root == pointerY_) return;
      havePointer_ = true;
      pointerX_ = e.xmotion.x_root;
      pointerY_ = e.xmotion.y_root;
      QueueMessage(w, WM_SETCURSOR, w, HTCLIENT | (static_cast<LPARAM>(WM_MOUSEMOVE) << 16));
      QueueMessage(w, WM_MOUSEMOVE, 0, PointParam(e.xmotion.x, e.xmotion.y));
      return;
    case FocusIn:
      if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
          e.xfocus.detail == NotifyPointer || !IsOurWindow(w)) {
        return;
      }
      focusCheck_ = false;
      if (!appActive_) {
        appActive_ = true;
        ToTopLevels(WM_ACTIVATEAPP, 1, 0);
      }
      return;
    case FocusOut:
      // Another client grabbed the keyboard while the overlay had it.
      if (e.xfocus.mode == NotifyGrab && e.xfocus.window == keyboardWindow_ &&
          !(e.xfocus.serial >= probeFrom_ && e.xfocus.serial < probeTo_)) {
        KeyboardLost();
        return;
      }
      if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
          e.xfocus.detail == NotifyInferior || e.xfocus.detail == NotifyPointer) {
        return;
      }
      focusCheck_ = true;  // decided once the events that are there are read
      return;
    default:
      return;
  }
}

void X11Backend::SetHidden(std::set<HWND>& set, HWND window, bool hidden) {
  const bool changed = hidden ? set.insert(window).second : set.erase(window) != 0;
  if (changed) platform::window::WakeMessageWait();  // the loop looks again at once
}

// The monitor is put to sleep (DPMS standby, suspend or off). The server sends no event for
// it, so it is asked, at most ten times a second.
bool X11Backend::MonitorOff() {
  if (dpms_ < 0) dpms_ = platform::x11::HasDpms(dpy_) ? 1 : 0;
  if (dpms_ == 0) return false;
  const auto now = std::chrono::steady_clock::now();
  if (now - dpmsAsked_ >= std::chrono::milliseconds(100)) {
    monitorOff_ = platform::x11::MonitorAsleep(dpy_);
    dpmsAsked_ = now;
  }
  return monitorOff_;
}

bool X11Backend::FramesWanted() {
  if (dpy_ == nullptr) return true;
  if (MonitorOff()) return false;
  const std::vector<HWND> own = platform::window::OwnTopLevelWindows();
  if (own.empty()) return true;  // a host's window: the host decides what it shows
  for (HWND w : own) {
    if (unmapped_.count(w) == 0 && obscured_.count(w) == 0) return true;
  }
  return false;
}

// The keyboard focus left one of our windows: deactivation only when it went to a window that
// is not ours (moving between our own windows is no application switch).
void X11Backend::CheckFocus() {
  focusCheck_ = false;
  ::Window focus = 0;
  int revert = 0;
  XGetInputFocus(dpy_, &focus, &revert);
  if (focus == PointerRoot) return;  // focus follows the pointer: no application was chosen
  bool ours = false;
  ErrorTrap trap(dpy_);
  for (::Window w = focus; w != 0 && w != root_ && !ours;) {
    ours = platform::window::IsOurWindow(static_cast<HWND>(w));
    ::Window r = 0, parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(dpy_, w, &r, &parent, &children, &count)) break;
    if (children != nullptr) XFree(children);
    w = parent;
  }
  trap.Failed();
  if (!ours && appActive_) {
    appActive_ = false;
    ToTopLevels(WM_ACTIVATEAPP, 0, 0);
  }
}

// ---- [pictures] -------------------------------------------------------------------------
int LowBit(unsigned long mask) {
  int shift = 0;
  while (mask != 0 && (mask & 1u) == 0) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

unsigned long Channel(unsigned value8, unsigned long mask) {
  if (mask == 0) return 0;
  const int shift = LowBit(mask);
  const int bits = __builtin_popcountl(mask);
  const unsigned long v = bits >= 8 ? static_cast<unsigned long>(value8) << (bits - 8)
                                    : static_cast<unsigned long>(value8) >> (8 - bits);
  return (v << shift) & mask;
}

bool X11Backend::PutPixels(HWND window, int x, int y, int width, int height,
                           const std::uint32_t* rgb, int stride) {
  if (!Ready() || width <= 0 || height <= 0) return false;
  ErrorTrap trap(dpy_);
  XWindowAttributes attr{};
  if (!XGetWindowAttributes(dpy_, static_cast<::Window>(window), &attr) || attr.visual == nullptr) {
    trap.Failed();
    return false;
  }
  Visual* v = attr.visual;
  XImage* image = XCreateImage(dpy_, v, static_cast<unsigned>(attr.depth), ZPixmap, 0, nullptr,
                               static_cast<unsigned>(width), static_cast<unsigned>(height), 32, 0);
  if (image == nullptr) return false;
  image->data = static_cast<char*>(std::calloc(static_cast<std::size_t>(image->bytes_per_line),
                                               static_cast<std::size_t>(height)));
  if (image->data == nullptr) {
    XDestroyImage(image);
    return false;
  }
  for (int row = 0; row < height; ++row) {
    const std::uint32_t* src = rgb + static_cast<std::ptrdiff_t>(row) * stride;
    for (int col = 0; col < width; ++col) {
      const std::uint32_t c = src[col];
      const unsigned long pixel = Channel((c >> 16) & 0xFF, v->red_mask) |
                                  Channel((c >> 8) & 0xFF, v->green_mask) |
                                  Channel(c & 0xFF, v->blue_mask);
      XPutPixel(image, col, row, pixel);
    }
  }
  GC gc = XCreateGC(dpy_, static_cast<::Window>(window), 0, nullptr);
  XPutImage(dpy_, static_cast<::Window>(window), gc, image, 0, 0, x, y,
            static_cast<unsigned>(width), static_cast<unsigned>(height));
  XFreeGC(dpy_, gc);
  XDestroyImage(image);  // frees the pixels too
  return !trap.Failed();
}

X11Backend& TheBackend() {
  // Never destroyed: devices released by the process's exit handlers still ask it.
  static auto* backend = new X11Backend;
  return *backend;
}
}  // namespace

Display* SharedDisplay() { return OpenOnce().display; }

void WatchServerConnection(Display* display) { WatchServer(display); }

bool WindowForGl(HWND window, Display** display, ::Window* xwindow, unsigned long* visualId,
                 std::string* why) {
  Display* d = OpenOnce().display;
  if (d == nullptr) {
    *why = OpenOnce().failure;
    return false;
  }
  ErrorTrap trap(d);
  XWindowAttributes attr{};
  const Status found = window != 0 && XGetWindowAttributes(d, static_cast<::Window>(window), &attr);
  if (trap.Failed() || !found || attr.visual == nullptr) {
    *why = "no such X window" + (trap.What().empty() ? std::string() : ": " + trap.What());
    return false;
  }
  *display = d;
  *xwindow = static_cast<::Window>(window);
  *visualId = XVisualIDFromVisual(attr.visual);
  return true;
}

}  // namespace platform::x11

platform::window::WindowBackend& platform::window::X11WindowBackend() {
  return platform::x11::TheBackend();
}
