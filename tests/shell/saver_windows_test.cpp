// The monitor table and the windows of each mode.
#include <cstring>

#include "shell_fixture.h"

namespace {
using platform::window::DisplayDevice;

DisplayDevice Device(int n, LONG left, DWORD flags, bool handle = true) {
  DisplayDevice d;
  d.name = "\\\\.\\DISPLAY" + std::to_string(n);
  d.description = "Adapter " + std::to_string(n);
  d.monitorName = d.name + "\\Monitor0";
  d.monitorDescription = "Monitor " + std::to_string(n);
  d.flags = flags;
  d.rect = RECT{left, 0, left + 800, 600};
  d.hasMonitorHandle = handle;
  return d;
}
constexpr DWORD kAttached = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
constexpr DWORD kPrimary = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;

TEST_F(ShellTest, the_compatibility_display_gives_one_row_without_a_monitor_description) {
  TestShell shell;
  shell.EnumerateMonitors();
  ASSERT_EQ(shell.monitorCount(), 1);
  const MonitorRecord& r = shell.monitor(0);
  EXPECT_STREQ(r.monitorDescription, "");
  EXPECT_NE(r.monitor, 0u);
  EXPECT_EQ(r.index, -1);
  EXPECT_EQ(r.rect.right, 1920);
  EXPECT_EQ(r.window, 0u);
}

TEST_F(ShellTest, mirroring_devices_are_skipped_and_detached_ones_keep_a_null_monitor) {
  platform::headless::SetDisplayDevices({
      Device(1, 0, kPrimary),
      Device(2, 800, kAttached | DISPLAY_DEVICE_MIRRORING_DRIVER),
      Device(3, 800, 0),  // not attached to the desktop
      Device(4, 1600, kAttached),
  });
  TestShell shell;
  shell.EnumerateMonitors();
  ASSERT_EQ(shell.monitorCount(), 3);
  EXPECT_STREQ(shell.monitor(0).adapterDescription, "Adapter 1");
  EXPECT_STREQ(shell.monitor(0).monitorDescription, "Monitor 1");
  EXPECT_STREQ(shell.monitor(1).adapterDescription, "Adapter 3");
  EXPECT_EQ(shell.monitor(1).monitor, 0u);
  EXPECT_EQ(shell.monitor(1).rect.right, 0) << "a detached device has no rectangle";
  EXPECT_STREQ(shell.monitor(2).adapterDescription, "Adapter 4");
  EXPECT_EQ(shell.monitor(2).rect.left, 1600);
  EXPECT_NE(shell.monitor(2).monitor, 0u);
}

TEST_F(ShellTest, the_primary_device_is_placed_at_the_origin) {
  DisplayDevice primary = Device(1, 0, kPrimary);
  primary.rect = RECT{0, 0, 800, 600};
  platform::headless::SetDisplayDevices({Device(2, -800, kAttached), primary});
  TestShell shell;
  shell.EnumerateMonitors();
  ASSERT_EQ(shell.monitorCount(), 2);
  EXPECT_EQ(shell.monitor(0).rect.left, -800);
  EXPECT_EQ(shell.monitor(1).rect.left, 0);
  EXPECT_EQ(shell.monitor(1).rect.right, 800);
}

TEST_F(ShellTest, only_the_first_nine_devices_that_are_not_mirrors_are_kept) {
  std::vector<DisplayDevice> devices;
  devices.push_back(Device(0, 0, kAttached | DISPLAY_DEVICE_MIRRORING_DRIVER));
  for (int i = 1; i <= 12; ++i) devices.push_back(Device(i, i * 800, i == 1 ? kPrimary : kAttached));
  platform::headless::SetDisplayDevices(devices);
  TestShell shell;
  shell.EnumerateMonitors();
  ASSERT_EQ(shell.monitorCount(), kMaxMonitors);
  EXPECT_STREQ(shell.monitor(0).adapterDescription, "Adapter 1");
  EXPECT_STREQ(shell.monitor(8).adapterDescription, "Adapter 9");
}

TEST_F(ShellTest, saver_puts_a_topmost_popup_on_each_monitor_the_first_one_owning_the_rest) {
  TwoMonitors();
  TestShell shell;
  Prepare(shell, Saver);
  ASSERT_EQ(shell.monitorCount(), 2);
  const HWND first = shell.monitor(0).window;
  const HWND second = shell.monitor(1).window;
  ASSERT_NE(first, 0u);
  ASSERT_NE(second, 0u);
  EXPECT_EQ(shell.mainWindow(), first);
  const auto* a = platform::headless::Find(first);
  const auto* b = platform::headless::Find(second);
  EXPECT_EQ(a->style, WS_POPUP | WS_VISIBLE);
  EXPECT_EQ(a->exStyle, WS_EX_TOPMOST);
  EXPECT_EQ(a->className, "Marwick 3D SS");
  EXPECT_EQ(a->title, "Marwick 3D SS");
  EXPECT_EQ(a->owner, 0u);
  EXPECT_EQ(b->owner, first);
  EXPECT_EQ(b->rect.left, 1280);
  EXPECT_EQ(b->rect.right, 2560);
  EXPECT_EQ(a->cursor, 0u);
  EXPECT_EQ(b->cursor, 0u);
  // Input on either window ends the saver.
  shell.WindowHandler(second, WM_LBUTTONDOWN, 1, 0);
  EXPECT_TRUE(shell.shutDown());
}

TEST_F(ShellTest, a_device_without_a_monitor_handle_gets_no_window) {
  platform::headless::SetDisplayDevices(
      {Device(1, 0, kPrimary, false), Device(2, 800, kAttached)});
  TestShell shell;
  Prepare(shell, Saver);
  EXPECT_EQ(shell.monitor(0).monitor, 0u);
  EXPECT_EQ(shell.monitor(0).window, 0u);
  EXPECT_EQ(shell.mainWindow(), shell.monitor(1).window) << "the first window made is the main one";
  EXPECT_EQ(platform::headless::Windows().size(), 1u);
}

TEST_F(ShellTest, saver_without_any_monitor_handle_or_with_a_failed_window_fails) {
  platform::headless::SetDisplayDevices({Device(1, 0, kPrimary, false)});
  TestShell none;
  none.session().mode = Saver;
  none.EnumerateMonitors();
  EXPECT_EQ(none.CreateSaverWindows(), E_FAIL);

  platform::headless::Install();
  TwoMonitors();
  platform::headless::FailCreation(true);
  TestShell failing;
  failing.session().mode = Saver;
  failing.EnumerateMonitors();
  EXPECT_EQ(failing.CreateSaverWindows(), E_FAIL);
}

TEST_F(ShellTest, test_mode_makes_a_600_by_400_captioned_window_at_50_50) {
  TestShell shell;
  Prepare(shell, SaverMode::Test);
  const auto* w = platform::headless::Find(shell.mainWindow());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->style, WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX);
  EXPECT_EQ(w->owner, 0u);
  EXPECT_EQ(w->rect.left, 50);
  EXPECT_EQ(w->rect.top, 50);
  EXPECT_EQ(w->rect.right - w->rect.left, 600);
  EXPECT_EQ(w->rect.bottom - w->rect.top, 400);
}

TEST_F(ShellTest, preview_makes_one_child_filling_the_host_window) {
  const HWND host = platform::headless::AddForeignWindow("Host", "H", RECT{30, 40, 182, 152});
  TestShell shell;
  Prepare(shell, Preview, host);
  const auto* w = platform::headless::Find(shell.mainWindow());
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->parent, host);
  EXPECT_EQ(w->style, WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(w->exStyle, 0u);
  EXPECT_EQ(w->rect.left, 0);
  EXPECT_EQ(w->rect.right, 152);
  EXPECT_EQ(w->rect.bottom, 112);
  // A host that destroys its window ends the preview.
  platform::headless::DestroyElsewhere(host);
  EXPECT_TRUE(shell.quitRequested());
}

TEST_F(ShellTest, a_hosted_run_draws_into_the_hosts_window_and_leaves_the_cursor_alone) {
  const HWND host = platform::headless::AddForeignWindow("xscreensaver", "", RECT{0, 0, 640, 480});
  TestShell shell;
  shell.session().mode = Saver;
  shell.session().hosted = true;
  shell.session().hostWindow = host;
  shell.EnumerateMonitors();
  ASSERT_EQ(shell.CreateSaverWindows(), S_OK);
  EXPECT_EQ(shell.mainWindow(), host);
  EXPECT_EQ(platform::headless::Windows().size(), 1u) << "no window of our own";
  EXPECT_TRUE(platform::headless::Find(host)->attached);

  platform::headless::Install();
  TestShell rootRun;
  rootRun.session().mode = Saver;
  rootRun.session().hosted = true;  // -root: no window id
  EXPECT_EQ(rootRun.CreateSaverWindows(), E_FAIL) << "the headless root is not a window";
}

}  // namespace
