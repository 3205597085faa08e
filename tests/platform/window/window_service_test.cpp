// The window service over the headless backend: classes, windows, the queue's order,
// timers, the default window procedure, look-ups, display devices and bitmaps.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/os/clock.h"
#include "platform/window/bitmap.h"
#include "platform/window/display_devices.h"
#include "platform/window/headless/headless_windows.h"
#include "platform/window/messages.h"
#include "platform/window/native_handles.h"

namespace {
struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
};
std::vector<Seen> g_seen;
LRESULT g_createAnswer = 0;

LRESULT RecordingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
  g_seen.push_back({w, m, wp});
  if (m == WM_CREATE) return g_createAnswer;
  return DefWindowProcA(w, m, wp, lp);
}

class WindowService : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::SetTickOffset(0);
    g_seen.clear();
    g_createAnswer = 0;
    WNDCLASSA wc{};
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "Test Class";
    wc.hCursor = LoadCursorA(0, IDC_ARROW);
    ASSERT_NE(RegisterClassA(&wc), 0);
  }
  void TearDown() override {
    platform::SetTickOffset(0);
    platform::headless::Uninstall();
  }
  static HWND Popup(HWND owner = 0) {
    return CreateWindowExA(WS_EX_TOPMOST, "Test Class", "T", WS_POPUP | WS_VISIBLE, 0, 0, 100,
                           50, owner, 0, 0, nullptr);
  }
  static std::vector<UINT> Drain() {
    std::vector<UINT> got;
    MSG m{};
    while (PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) got.push_back(m.message);
    return got;
  }
};

TEST_F(WindowService, class_names_are_registered_once_and_compared_without_case) {
  WNDCLASSA wc{};
  wc.lpfnWndProc = RecordingProc;
  wc.lpszClassName = "TEST CLASS";
  EXPECT_EQ(RegisterClassA(&wc), 0);
  EXPECT_NE(CreateWindowExA(0, "test class", "x", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0u);
  EXPECT_EQ(CreateWindowExA(0, "Unknown", "x", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr), 0u);
}

TEST_F(WindowService, creation_sends_WM_CREATE_and_a_refusal_destroys_the_window) {
  const HWND w = Popup();
  ASSERT_NE(w, 0u);
  ASSERT_FALSE(g_seen.empty());
  EXPECT_EQ(g_seen.front().message, WM_CREATE);
  g_createAnswer = -1;
  EXPECT_EQ(Popup(), 0u);
  EXPECT_EQ(platform::headless::Windows().size(), 1u);
}

TEST_F(WindowService, destroying_an_owner_destroys_owned_windows_first_and_drops_their_messages) {
  const HWND main = Popup();
  const HWND second = Popup(main);
  PostMessageA(second, WM_USER, 0, 0);
  SetTimer(second, 3, 10, nullptr);
  g_seen.clear();
  ASSERT_TRUE(DestroyWindow(main));
  ASSERT_EQ(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].window, second);
  EXPECT_EQ(g_seen[0].message, WM_DESTROY);
  EXPECT_EQ(g_seen[1].window, main);
  EXPECT_TRUE(platform::headless::Windows().empty());
  EXPECT_TRUE(Drain().empty());
  EXPECT_FALSE(KillTimer(second, 3));
}

TEST_F(WindowService, posted_messages_come_in_order_then_quit_then_due_timers) {
  const HWND w = Popup();
  SetTimer(w, 7, 1000, nullptr);
  platform::SetTickOffset(2000);  // the timer is due
  PostMessageA(w, WM_USER, 0, 0);
  platform::headless::Inject(w, WM_KEYDOWN, 'A', 0);
  PostQuitMessage(3);
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_USER);
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_KEYDOWN);
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 3u);
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.wParam, 7u);
  EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE)) << "one WM_TIMER per period";
}

TEST_F(WindowService, a_window_filter_keeps_other_windows_messages_queued) {
  const HWND a = Popup();
  const HWND b = Popup();
  PostMessageA(a, WM_USER, 1, 0);
  PostMessageA(b, WM_USER, 2, 0);
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_FALSE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 1u);
  EXPECT_EQ(Drain().size(), 1u);
}

TEST_F(WindowService, timers_survive_the_counter_wrap_and_restart_when_set_again) {
  const HWND w = Popup();
  platform::SetTickOffset(0xFFFFFFFFu - timeGetTime() - 100);  // 100 ms before the wrap
  SetTimer(w, 1, 500, nullptr);
  MSG m{};
  EXPECT_FALSE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  platform::SetTickOffset(0xFFFFFFFFu - timeGetTime() + 450);  // 550 ms later, after the wrap
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_TRUE(KillTimer(w, 1));
  EXPECT_FALSE(KillTimer(w, 1));
}

TEST_F(WindowService, GetMessage_waits_for_a_timer_and_reports_an_empty_headless_queue) {
  const HWND w = Popup();
  SetTimer(w, 1, 20, nullptr);
  MSG m{};
  EXPECT_EQ(GetMessageA(&m, w, 0, 0), 1);
  EXPECT_EQ(m.message, WM_TIMER);
  KillTimer(w, 1);
  EXPECT_EQ(GetMessageA(&m, w, 0, 0), -1) << "nothing can arrive: no endless wait";
  PostQuitMessage(0);
  EXPECT_EQ(GetMessageA(&m, w, 0, 0), 0) << "WM_QUIT whatever the filter";
}

TEST_F(WindowService, MsgWait_ends_for_a_queued_message_a_due_timer_or_the_time_and_never_hangs) {
  const HWND w = Popup();
  PostMessageA(w, WM_USER, 0, 0);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0)
      << "a queued message: no wait at all";
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT), WAIT_TIMEOUT);
  // A timer due before the time runs out ends the wait, and its message is there.
  SetTimer(w, 1, 20, nullptr);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 60000, QS_ALLINPUT), WAIT_OBJECT_0);
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  KillTimer(w, 1);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_FAILED)
      << "nothing can arrive: no endless wait";
  PostQuitMessage(0);
  EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT), WAIT_OBJECT_0);
}

TEST_F(WindowService, the_default_procedure_closes_windows_and_sets_the_class_cursor) {
  const HWND w = Popup();
  SetCursor(0);
  EXPECT_EQ(platform::headless::Find(w)->cursor, 0u);
  EXPECT_EQ(DefWindowProcA(w, WM_SETCURSOR, w, HTCLIENT | (LPARAM{WM_MOUSEMOVE} << 16)), 1);
  EXPECT_EQ(platform::headless::Find(w)->cursor, static_cast<HCURSOR>(IDC_ARROW));
  g_seen.clear();
  DefWindowProcA(w, WM_SYSKEYDOWN, VK_F4, KF_ALTDOWN_LPARAM);  // Alt+F4
  ASSERT_GE(g_seen.size(), 2u);
  EXPECT_EQ(g_seen[0].message, WM_SYSCOMMAND);
  EXPECT_EQ(g_seen[0].wParam, SC_CLOSE);
  EXPECT_EQ(g_seen[1].message, WM_CLOSE);
  EXPECT_FALSE(IsWindow(w));
}

TEST_F(WindowService, captioned_windows_keep_the_client_area_the_caller_computed) {
  const DWORD style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT r{50, 50, 650, 450};
  AdjustWindowRect(&r, style, 0);
  EXPECT_LT(r.left, 50);
  EXPECT_LT(r.top, r.left) << "the caption is above the client";
  const HWND w = CreateWindowExA(0, "Test Class", "T", style, r.left, r.top, r.right - r.left,
                                 r.bottom - r.top, 0, 0, 0, nullptr);
  const auto* info = platform::headless::Find(w);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->rect.left, 50);
  EXPECT_EQ(info->rect.top, 50);
  EXPECT_EQ(info->rect.right, 650);
  EXPECT_EQ(info->rect.bottom, 450);
  RECT client{};
  ASSERT_TRUE(GetClientRect(w, &client));
  EXPECT_EQ(client.right, 600);
  EXPECT_EQ(client.bottom, 400);
}

TEST_F(WindowService, children_need_an_existing_parent_and_die_with_it_elsewhere) {
  EXPECT_EQ(CreateWindowExA(0, "Test Class", "c", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, 0x999, 0, 0,
                            nullptr),
            0u);
  const HWND host = platform::headless::AddForeignWindow("Host", "Host", RECT{0, 0, 152, 112});
  const HWND child = CreateWindowExA(0, "Test Class", "c", WS_CHILD | WS_VISIBLE, 0, 0, 152, 112,
                                     host, 0, 0, nullptr);
  ASSERT_NE(child, 0u);
  g_seen.clear();
  platform::headless::DestroyElsewhere(host);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_EQ(g_seen[0].message, WM_DESTROY);
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(WindowService, FindWindow_matches_top_level_windows_by_class_and_or_title) {
  const HWND other = platform::headless::AddForeignWindow("Marwick 3D SS", "Other", RECT{});
  platform::headless::AddForeignWindow("gtk", "Lunavale 3D Screensaver Configuration", RECT{});
  EXPECT_EQ(FindWindowA("marwick 3d ss", nullptr), other);
  EXPECT_NE(FindWindowA(nullptr, "Lunavale 3D Screensaver Configuration"), 0u);
  EXPECT_EQ(FindWindowA("Marwick 3D SS", "Wrong"), 0u);
  EXPECT_EQ(FindWindowA("Nobody", nullptr), 0u);
}

TEST_F(WindowService, attached_host_windows_reach_the_procedure_and_are_only_let_go) {
  const HWND host = platform::headless::AddForeignWindow("Host", "Host", RECT{0, 0, 800, 600});
  ASSERT_EQ(platform::AttachHostWindow(host, "Test Class"), host);
  EXPECT_TRUE(g_seen.empty()) << "an existing window gets no WM_CREATE";
  PostMessageA(host, WM_USER, 0, 0);
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  DispatchMessageA(&m);
  ASSERT_EQ(g_seen.size(), 1u);
  EXPECT_TRUE(DestroyWindow(host));
  EXPECT_NE(platform::headless::Find(host), nullptr) << "the host's window still exists";
  EXPECT_EQ(platform::AttachHostWindow(0x777, "Test Class"), 0u);
}

TEST_F(WindowService, the_compatibility_display_has_no_monitor_below_it) {
  DISPLAY_DEVICEA d{};
  d.cb = sizeof d;
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &d, 0));
  EXPECT_STREQ(d.DeviceName, "DISPLAY");
  EXPECT_EQ(d.StateFlags, DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE);
  DISPLAY_DEVICEA mon{};
  EXPECT_FALSE(EnumDisplayDevicesA(d.DeviceName, 0, &mon, 0));
  EXPECT_FALSE(EnumDisplayDevicesA(nullptr, 1, &d, 0));
  DEVMODEA mode{};
  ASSERT_TRUE(EnumDisplaySettingsA("DISPLAY", ENUM_CURRENT_SETTINGS, &mode));
  EXPECT_EQ(mode.dmPelsWidth, 1920u);
  RECT primary{0, 0, 1920, 1080};
  EXPECT_NE(MonitorFromRect(&primary, MONITOR_DEFAULTTONULL), 0u);
  RECT elsewhere{5000, 0, 5100, 100};
  EXPECT_EQ(MonitorFromRect(&elsewhere, MONITOR_DEFAULTTONULL), 0u);
  EXPECT_NE(MonitorFromRect(&elsewhere, MONITOR_DEFAULTTOPRIMARY), 0u);
}

TEST_F(WindowService, MonitorFromRect_picks_the_largest_overlap) {
  platform::window::DisplayDevice left, right;
  left.name = "\\\\.\\DISPLAY1";
  left.flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
  left.rect = RECT{0, 0, 1000, 800};
  right.name = "\\\\.\\DISPLAY2";
  right.flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
  right.rect = RECT{1000, 0, 2000, 800};
  platform::headless::SetDisplayDevices({left, right});
  DISPLAY_DEVICEA d{};
  ASSERT_TRUE(EnumDisplayDevicesA(nullptr, 0, &d, 0));
  RECT mostlyRight{900, 0, 1500, 10};
  EXPECT_EQ(MonitorFromRect(&mostlyRight, MONITOR_DEFAULTTONULL), 2u);
}

// A 2 x 2, 24-bit bitmap resource without the file header, as Win32 stores bitmaps.
std::vector<std::uint8_t> HeaderlessBitmap() {
  std::vector<std::uint8_t> b(40 + 2 * 8, 0);
  auto put32 = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
  };
  put32(0, 40);
  put32(4, 2);
  put32(8, 2);  // bottom-up
  b[12] = 1;
  b[14] = 24;
  // Bottom row: blue, green. Top row: red, white. Rows are padded to 8 bytes.
  const std::uint8_t rows[2][6] = {{255, 0, 0, 0, 255, 0}, {0, 0, 255, 255, 255, 255}};
  std::memcpy(&b[40], rows[0], 6);
  std::memcpy(&b[48], rows[1], 6);
  return b;
}

TEST_F(WindowService, bitmaps_load_without_a_file_header_and_paint_clipped_1_to_1) {
  const auto bytes = HeaderlessBitmap();
  const HBITMAP bmp = CreateBitmapFromBmpBytes(bytes.data(), static_cast<DWORD>(bytes.size()));
  ASSERT_NE(bmp, 0u);
  BITMAP info{};
  ASSERT_GT(GetObjectA(bmp, sizeof info, &info), 0);
  EXPECT_EQ(info.bmWidth, 2);
  EXPECT_EQ(info.bmHeight, 2);
  const HWND w = Popup();
  ASSERT_TRUE(BitBltBitmap(w, 3, 4, 5, 5, bmp, 0, 0));
  const auto& paints = platform::headless::Paints();
  ASSERT_EQ(paints.size(), 1u);
  EXPECT_EQ(paints[0].x, 3);
  EXPECT_EQ(paints[0].width, 2) << "clipped to the bitmap";
  EXPECT_EQ(paints[0].rgb, (std::vector<std::uint32_t>{0xFF0000, 0xFFFFFF, 0x0000FF, 0x00FF00}));
  EXPECT_TRUE(DeleteObject(bmp));
  EXPECT_FALSE(BitBltBitmap(w, 0, 0, 2, 2, bmp, 0, 0));
  const std::uint8_t junk[20] = {1, 2, 3};
  EXPECT_EQ(CreateBitmapFromBmpBytes(junk, sizeof junk), 0u);
}

// A backend without a window system answers for its windows with no platform and nothing to
// draw into, so the GL context refuses the window rather than guessing a system.
TEST_F(WindowService, a_headless_window_has_no_native_platform_or_target) {
  const HWND w = Popup();
  platform::window::NativeHandles h;
  h.eglPlatform = 1;
  h.targets.resize(2);
  std::string why;
  ASSERT_TRUE(platform::window::GetNativeHandles(w, &h, &why));
  EXPECT_EQ(h.eglPlatform, 0u);
  EXPECT_EQ(h.display, nullptr);
  EXPECT_TRUE(h.targets.empty());
  EXPECT_EQ(platform::window::ToolkitParentId(w), 0u);
  EXPECT_FALSE(platform::window::GetNativeHandles(w + 1000, &h, &why));
  EXPECT_FALSE(why.empty());
}

}  // namespace
