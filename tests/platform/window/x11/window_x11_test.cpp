// The X11 window backend against a private Xvfb: events become the messages the saver reads,
// look-ups see other clients' windows, monitors come from RandR, pictures reach the window.
// Another client (the test's own connection) plays the user, the host and the desktop.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "platform/os/clock.h"
#include "platform/window/bitmap.h"
#include "platform/window/display_devices.h"
#include "platform/window/messages.h"
#include "platform/window/native_handles.h"
#include "platform/window/window.h"
#include "platform/window/window_backend.h"
// X11 last: its macros (None, Bool, Status) would break the headers above.
#include "platform/window/x11/x11_native.h"
#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xrandr.h>
#include <X11/keysym.h>

namespace {

pid_t g_xvfb = 0;
std::string g_display;

LRESULT Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) { return DefWindowProcA(w, m, wp, lp); }

class X11Windows : public ::testing::Test {
 protected:
  // The connection is opened once per process: the server must be there before it.
  static void SetUpTestSuite() {
    if (g_xvfb != 0) return;
    // A display number no server holds, then wait until the new server answers.
    int number = 200 + getpid() % 300;
    while (access(("/tmp/.X" + std::to_string(number) + "-lock").c_str(), F_OK) == 0) ++number;
    const std::string name = ":" + std::to_string(number);
    g_xvfb = fork();
    if (g_xvfb == 0) {
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      usleep(50000);
      if (waitpid(g_xvfb, nullptr, WNOHANG) != 0) {  // it could not start
        g_xvfb = 0;
        return;
      }
      if (Display* probe = XOpenDisplay(name.c_str())) {
        XCloseDisplay(probe);
        g_display = name;
        setenv("DISPLAY", name.c_str(), 1);
        return;
      }
    }
  }
  static void TearDownTestSuite() {
    if (g_xvfb > 0) {
      kill(g_xvfb, SIGTERM);
      waitpid(g_xvfb, nullptr, 0);
      g_xvfb = 0;
    }
  }
  void SetUp() override {
    if (g_display.empty()) GTEST_SKIP() << "no Xvfb to test the X11 backend against";
    ASSERT_NE(platform::x11::SharedDisplay(), nullptr);
    other_ = XOpenDisplay(g_display.c_str());
    ASSERT_NE(other_, nullptr);
    platform::window::ResetWindowService();
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.lpszClassName = "Marwick 3D SS";
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void TearDown() override {
    for (HWND w : platform::window::OwnTopLevelWindows()) DestroyWindow(w);
    Collect(50);
    platform::window::ResetWindowService();
    if (other_ != nullptr) XCloseDisplay(other_);
  }

  HWND Popup(int x, int y, int w, int h) {
    const HWND hwnd = CreateWindowExA(0, "Marwick 3D SS", "Marwick 3D SS", WS_POPUP | WS_VISIBLE,
                                      x, y, w, h, 0, 0, 0, nullptr);
    XSync(other_, False);
    Collect(100);  // map, expose, focus
    return hwnd;
  }
  // Every message that arrives within `ms`.
  static std::vector<MSG> Collect(int ms) {
    std::vector<MSG> got;
    const DWORD end = timeGetTime() + static_cast<DWORD>(ms);
    MSG m{};
    while (static_cast<std::int32_t>(timeGetTime() - end) < 0) {
      if (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) {
        got.push_back(m);
      } else {
        Sleep(2);
      }
    }
    return got;
  }
  static int Count(const std::vector<MSG>& v, UINT message) {
    int n = 0;
    for (const MSG& m : v) n += m.message == message ? 1 : 0;
    return n;
  }
  void SendKey(HWND w, KeySym sym, unsigned state) {
    XEvent e{};
    e.xkey.type = KeyPress;
    e.xkey.display = other_;
    e.xkey.window = static_cast<Window>(w);
    e.xkey.root = DefaultRootWindow(other_);
    e.xkey.keycode = XKeysymToKeycode(other_, sym);
    e.xkey.state = state;
    e.xkey.same_screen = True;
    XSendEvent(other_, static_cast<Window>(w), True, KeyPressMask, &e);
    XSync(other_, False);
  }
  void SendButton(HWND w, unsigned button) {
    XEvent e{};
    e.xbutton.type = ButtonPress;
    e.xbutton.window = static_cast<Window>(w);
    e.xbutton.root = DefaultRootWindow(other_);
    e.xbutton.button = button;
    e.xbutton.x = 5;
    e.xbutton.y = 6;
    e.xbutton.same_screen = True;
    XSendEvent(other_, static_cast<Window>(w), True, ButtonPressMask, &e);
    XSync(other_, False);
  }
  void SendMotion(HWND w, int rootX, int rootY) {
    XEvent e{};
    e.xmotion.type = MotionNotify;
    e.xmotion.window = static_cast<Window>(w);
    e.xmotion.root = DefaultRootWindow(other_);
    e.xmotion.x = e.xmotion.x_root = rootX;
    e.xmotion.y = e.xmotion.y_root = rootY;
    e.xmotion.same_screen = True;
    XSendEvent(other_, static_cast<Window>(w), True, PointerMotionMask, &e);
    XSync(other_, False);
  }

  Display* other_ = nullptr;
};

TEST_F(X11Windows, keys_become_key_downs_and_Alt_is_a_system_key) {
  const HWND w = Popup(0, 0, 200, 100);
  ASSERT_NE(w, 0u);
  SendKey(w, XK_a, 0);
  SendKey(w, XK_Alt_L, 0);
  SendKey(w, XK_x, Mod1Mask);  // with Alt held
  SendKey(w, XK_Escape, 0);
  std::vector<MSG> keys;
  for (const MSG& m : Collect(200)) {
    if (m.message == WM_KEYDOWN || m.message == WM_SYSKEYDOWN) keys.push_back(m);
  }
  ASSERT_EQ(keys.size(), 4u);
  EXPECT_EQ(keys[0].message, WM_KEYDOWN);
  EXPECT_EQ(keys[0].wParam, WPARAM{'A'});
  EXPECT_EQ(keys[1].message, WM_SYSKEYDOWN);
  EXPECT_EQ(keys[1].wParam, VK_MENU);
  EXPECT_EQ(keys[2].message, WM_SYSKEYDOWN);
  EXPECT_NE(keys[2].lParam & KF_ALTDOWN_LPARAM, 0);
  EXPECT_EQ(keys[3].message, WM_KEYDOWN);
  EXPECT_EQ(keys[3].wParam, VK_ESCAPE);
}

TEST_F(X11Windows, buttons_1_to_3_press_and_the_wheel_does_not) {
  const HWND w = Popup(0, 0, 200, 100);
  for (unsigned b : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) SendButton(w, b);
  std::vector<UINT> downs;
  for (const MSG& m : Collect(200)) {
    if (m.message >= WM_LBUTTONDOWN && m.message <= WM_MOUSEHWHEEL) downs.push_back(m.message);
  }
  EXPECT_EQ(downs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_MBUTTONDOWN, WM_RBUTTONDOWN,
                                      WM_MOUSEWHEEL, WM_MOUSEWHEEL, WM_MOUSEHWHEEL,
                                      WM_MOUSEHWHEEL, WM_XBUTTONDOWN}));
}

TEST_F(X11Windows, only_motion_that_changes_the_pointer_position_is_a_mouse_move) {
  const HWND w = Popup(0, 0, 400, 300);
  SendMotion(w, 10, 10);
  SendMotion(w, 10, 10);  // reported again at the same place
  SendMotion(w, 11, 10);
  const auto got = Collect(200);
  EXPECT_EQ(Count(got, WM_MOUSEMOVE), 2);
  EXPECT_EQ(Count(got, WM_SETCURSOR), 2) << "each move is preceded by WM_SETCURSOR";
}

TEST_F(X11Windows, the_window_managers_close_is_WM_CLOSE_and_expose_is_WM_PAINT) {
  const HWND w = Popup(0, 0, 100, 100);
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = static_cast<Window>(w);
  e.xclient.message_type = XInternAtom(other_, "WM_PROTOCOLS", False);
  e.xclient.format = 32;
  e.xclient.data.l[0] = static_cast<long>(XInternAtom(other_, "WM_DELETE_WINDOW", False));
  XSendEvent(other_, static_cast<Window>(w), False, NoEventMask, &e);
  XClearArea(other_, static_cast<Window>(w), 0, 0, 10, 10, True);
  XSync(other_, False);
  const auto got = Collect(200);
  EXPECT_EQ(Count(got, WM_CLOSE), 1);
  EXPECT_GE(Count(got, WM_PAINT), 1);
}

TEST_F(X11Windows, a_child_in_another_clients_window_fills_it_and_dies_with_it) {
  const Window host = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 152, 112, 0, 0, 0);
  XMapWindow(other_, host);
  XSync(other_, False);
  RECT r{};
  ASSERT_TRUE(GetClientRect(static_cast<HWND>(host), &r));
  EXPECT_EQ(r.right, 152);
  EXPECT_EQ(r.bottom, 112);
  const HWND child = CreateWindowExA(0, "Marwick 3D SS", "Marwick 3D SS", WS_CHILD | WS_VISIBLE,
                                     0, 0, 152, 112, static_cast<HWND>(host), 0, 0, nullptr);
  ASSERT_NE(child, 0u);
  XDestroyWindow(other_, host);
  XSync(other_, False);
  Collect(200);
  EXPECT_FALSE(platform::window::IsOurWindow(child)) << "WM_DESTROY came and the record went";
  EXPECT_EQ(CreateWindowExA(0, "Marwick 3D SS", "x", WS_CHILD, 0, 0, 5, 5,
                            static_cast<HWND>(host), 0, 0, nullptr),
            0u)
      << "a vanished parent is refused, not fatal";
}

TEST_F(X11Windows, FindWindow_sees_other_clients_windows_by_class_and_by_utf8_title) {
  EXPECT_EQ(FindWindowA("Marwick 3D SS", nullptr), 0u);
  const Window w = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 10, 10, 0, 0, 0);
  XClassHint hint{};
  char name[] = "marwick3d", cls[] = "Marwick 3D SS";
  hint.res_name = name;
  hint.res_class = cls;
  XSetClassHint(other_, w, &hint);
  const char title[] = "Lunavale 3D Screensaver Configuration";
  XChangeProperty(other_, w, XInternAtom(other_, "_NET_WM_NAME", False),
                  XInternAtom(other_, "UTF8_STRING", False), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(title), sizeof title - 1);
  XSync(other_, False);
  EXPECT_EQ(FindWindowA("marwick 3d ss", nullptr), static_cast<HWND>(w));
  EXPECT_EQ(FindWindowA(nullptr, title), static_cast<HWND>(w));
  EXPECT_EQ(FindWindowA("Marwick 3D SS", "Other title"), 0u);
  XDestroyWindow(other_, w);
  XSync(other_, False);
}

TEST_F(X11Windows, monitors_come_from_randr_with_the_primary_at_the_origin) {
  DISPLAY_DEVICEA d{};
  d.cb = sizeof d;
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &d, 0));
  EXPECT_NE(d.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE, 0u);
  DEVMODEA mode{};
  ASSERT_TRUE(EnumDisplaySettingsA(d.DeviceName, ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 1280u);

  // The desktop splits the screen into two monitors, the primary on the right.
  const Window root = DefaultRootWindow(other_);
  XRRScreenResources* res = XRRGetScreenResources(other_, root);
  ASSERT_NE(res, nullptr);
  for (int i = 0; i < 2; ++i) {
    XRRMonitorInfo* m = XRRAllocateMonitor(other_, i == 0 ? 1 : 0);
    m->name = XInternAtom(other_, i == 0 ? "LEFT" : "RIGHT", False);
    m->primary = i == 1;
    m->x = i * 640;
    m->width = 640;
    m->height = 1024;
    if (i == 0) m->outputs[0] = res->outputs[0];
    XRRSetMonitor(other_, root, m);
    XRRFreeMonitors(m);
  }
  XRRFreeScreenResources(res);
  XSync(other_, False);
  Collect(100);  // a change notification must not upset anything

  std::vector<std::pair<DISPLAY_DEVICEA, DEVMODEA>> devices;
  for (DWORD i = 0; EnumDisplayDevicesA(nullptr, i, &d, 0); ++i) {
    DEVMODEA dm{};
    ASSERT_TRUE(EnumDisplaySettingsA(d.DeviceName, ENUM_CURRENT_SETTINGS, &dm));
    devices.push_back({d, dm});
  }
  ASSERT_EQ(devices.size(), 2u);
  // The server lists the primary monitor first.
  EXPECT_EQ(devices[0].second.dmPosition.x, 0);
  EXPECT_NE(devices[0].first.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE, 0u);
  EXPECT_EQ(devices[1].second.dmPosition.x, -640) << "left of the primary";
  EXPECT_EQ(devices[1].first.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE, 0u);
  DISPLAY_DEVICEA mon{};
  EXPECT_TRUE(EnumDisplayDevicesA(devices[1].first.DeviceName, 0, &mon, 0));

  // A window at the left monitor's virtual position lands at the screen's left edge.
  const HWND w = Popup(-640, 0, 640, 1024);
  XWindowAttributes a{};
  Window child = 0;
  int x = 0, y = 0;
  XGetWindowAttributes(other_, static_cast<Window>(w), &a);
  XTranslateCoordinates(other_, static_cast<Window>(w), root, 0, 0, &x, &y, &child);
  EXPECT_EQ(x, 0);
  RECT left{-640, 0, 0, 1024};
  EXPECT_NE(MonitorFromRect(&left, MONITOR_DEFAULTTONULL), 0u);
}

TEST_F(X11Windows, a_bitmap_is_put_into_the_window_pixel_for_pixel) {
  const HWND w = Popup(100, 100, 50, 40);
  std::vector<std::uint8_t> file(54 + 2 * 8, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  file[0] = 'B';
  file[1] = 'M';
  put32(2, static_cast<std::uint32_t>(file.size()));
  put32(10, 54);
  put32(14, 40);
  put32(18, 2);
  put32(22, static_cast<std::uint32_t>(-2));  // top-down
  file[26] = 1;
  file[28] = 24;
  const std::uint8_t px[2][6] = {{0, 0, 255, 0, 255, 0}, {255, 0, 0, 255, 255, 255}};
  std::copy(px[0], px[0] + 6, file.begin() + 54);
  std::copy(px[1], px[1] + 6, file.begin() + 62);
  const HBITMAP b = CreateBitmapFromBmpBytes(file.data(), static_cast<DWORD>(file.size()));
  ASSERT_NE(b, 0u);
  ASSERT_TRUE(BitBltBitmap(w, 3, 4, 2, 2, b, 0, 0));
  XImage* image = XGetImage(other_, static_cast<Window>(w), 3, 4, 2, 2, AllPlanes, ZPixmap);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(XGetPixel(image, 0, 0) & 0xFFFFFF, 0xFF0000u);  // red, top left
  EXPECT_EQ(XGetPixel(image, 1, 0) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(XGetPixel(image, 0, 1) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(XGetPixel(image, 1, 1) & 0xFFFFFF, 0xFFFFFFu);
  XDestroyImage(image);
  DeleteObject(b);
}

TEST_F(X11Windows, focus_moving_to_another_client_deactivates_but_not_between_our_windows) {
  const HWND a = Popup(0, 0, 100, 100);
  const HWND b = Popup(200, 0, 100, 100);
  XSetInputFocus(other_, static_cast<Window>(a), RevertToParent, CurrentTime);
  XSync(other_, False);
  auto got = Collect(150);
  XSetInputFocus(other_, static_cast<Window>(b), RevertToParent, CurrentTime);
  XSync(other_, False);
  got = Collect(150);
  for (const MSG& m : got) {
    EXPECT_FALSE(m.message == WM_ACTIVATEAPP && m.wParam == 0) << "moved between our windows";
  }
  const Window foreign = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 600, 600, 10, 10, 0, 0, 0);
  XMapWindow(other_, foreign);
  XSync(other_, False);
  Collect(50);
  XSetInputFocus(other_, foreign, RevertToParent, CurrentTime);
  XSync(other_, False);
  got = Collect(200);
  int deactivations = 0;
  for (const MSG& m : got) deactivations += (m.message == WM_ACTIVATEAPP && m.wParam == 0) ? 1 : 0;
  EXPECT_EQ(deactivations, 2) << "one WM_ACTIVATEAPP(0) to each top-level window";
  XDestroyWindow(other_, foreign);
}

// Xlib's error handler is one for the whole process: it hears the errors of every connection
// on every thread (the GL driver's, a toolkit's). Another connection on another thread making
// requests the server refuses, all the while, must not make one window of ours fail.
TEST_F(X11Windows, errors_on_another_connection_never_fail_our_windows) {
  std::atomic<bool> stop{false};
  std::atomic<int> refused{0};
  std::thread noisy([&] {
    Display* d = XOpenDisplay(g_display.c_str());
    if (d == nullptr) return;
    while (!stop) {
      XWindowAttributes a{};
      XGetWindowAttributes(d, 0x1fffff0, &a);  // no such window: BadWindow, every time
      ++refused;
    }
    XCloseDisplay(d);
  });
  const Window host = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 64, 64, 0, 0, 0);
  XMapWindow(other_, host);
  XSync(other_, False);
  const DWORD give_up = timeGetTime() + 30000;
  while (refused < 20 && static_cast<std::int32_t>(timeGetTime() - give_up) < 0) Sleep(1);
  constexpr int kTries = 60;
  int made = 0, attached = 0;
  for (int i = 0; i < kTries; ++i) {
    const HWND w = CreateWindowExA(0, "Marwick 3D SS", "Marwick 3D SS", WS_POPUP, 0, 0, 32, 32, 0,
                                   0, 0, nullptr);
    if (w != 0) {
      ++made;
      DestroyWindow(w);
    }
    if (platform::AttachHostWindow(static_cast<HWND>(host), "Marwick 3D SS") != 0) {
      ++attached;
      DestroyWindow(static_cast<HWND>(host));  // lets the host's window go, keeps it
    }
  }
  const int heard = refused;
  stop = true;
  noisy.join();
  XDestroyWindow(other_, host);
  ASSERT_GE(heard, 20) << "the other connection's requests were not refused";
  EXPECT_EQ(made, kTries);
  EXPECT_EQ(attached, kTries);
}

// The GL context draws through the window service's own connection (a second one would let a
// server without -noreset reset when it closes): the handles are that connection, the window
// itself with its visual, on EGL's X11 platform; a dialog takes the X window as its parent.
TEST_F(X11Windows, native_handles_are_the_shared_connection_and_the_window_itself) {
  const HWND w = Popup(0, 0, 40, 30);
  ASSERT_NE(w, 0u);
  platform::window::NativeHandles h;
  std::string why;
  ASSERT_TRUE(platform::window::GetNativeHandles(w, &h, &why)) << why;
  EXPECT_EQ(h.eglPlatform, 0x31D5u);  // EGL_PLATFORM_X11_KHR
  EXPECT_EQ(h.display, static_cast<void*>(platform::x11::SharedDisplay()));
  EXPECT_FALSE(h.targetsChange);
  ASSERT_EQ(h.targets.size(), 1u);
  EXPECT_EQ(h.targets[0].window, static_cast<std::uintptr_t>(w));
  XWindowAttributes attr{};
  ASSERT_NE(XGetWindowAttributes(other_, static_cast<Window>(w), &attr), 0);
  EXPECT_EQ(h.visualId, XVisualIDFromVisual(attr.visual));
  EXPECT_EQ(platform::window::ToolkitParentId(w), static_cast<std::uintptr_t>(w));

  // Another client's window is drawn into the same way (a host's window).
  const Window foreign = XCreateSimpleWindow(other_, DefaultRootWindow(other_), 0, 0, 8, 8, 0, 0, 0);
  XSync(other_, False);
  ASSERT_TRUE(platform::window::GetNativeHandles(static_cast<HWND>(foreign), &h, &why)) << why;
  ASSERT_EQ(h.targets.size(), 1u);
  EXPECT_EQ(h.targets[0].window, static_cast<std::uintptr_t>(foreign));
  XDestroyWindow(other_, foreign);
  XSync(other_, False);
  EXPECT_FALSE(platform::window::GetNativeHandles(static_cast<HWND>(foreign), &h, &why));
  EXPECT_NE(why.find("no such X window"), std::string::npos) << why;
}

}  // namespace
