// The instance window handler: every exit rule, by mode.
#include "platform/window/bitmap.h"
#include "platform/os/resources.h"
#include "shell_fixture.h"

namespace {

struct Row {
  const char* what;
  UINT message;
  WPARAM wParam;
  // Whether the run ends through Shutdown in Preview, Saver, Test.
  bool ends[3];
};

constexpr Row kRows[] = {
    {"key", WM_KEYDOWN, 'A', {false, true, false}},
    {"left click", WM_LBUTTONDOWN, 1, {false, true, false}},
    {"right click", WM_RBUTTONDOWN, 2, {false, true, false}},
    {"middle click", WM_MBUTTONDOWN, 0x10, {false, true, false}},
    {"Alt alone", WM_SYSKEYDOWN, VK_MENU, {false, false, false}},
    {"side button", WM_XBUTTONDOWN, 1u << 16, {false, false, false}},
    {"wheel", WM_MOUSEWHEEL, 120u << 16, {false, false, false}},
    {"deactivation", WM_ACTIVATEAPP, 0, {false, true, false}},
    {"activation", WM_ACTIVATEAPP, 1, {false, false, false}},
    {"SC_SCREENSAVE", WM_SYSCOMMAND, SC_SCREENSAVE, {false, true, false}},
    {"SC_NEXTWINDOW", WM_SYSCOMMAND, SC_NEXTWINDOW, {false, true, false}},
    {"SC_PREVWINDOW", WM_SYSCOMMAND, SC_PREVWINDOW, {false, true, false}},
    {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE, {false, true, false}},
    {"SC_SCREENSAVE with low bits (whole value compared)", WM_SYSCOMMAND, SC_SCREENSAVE | 2,
     {false, false, false}},
    {"SC_MONITORPOWER", WM_SYSCOMMAND, SC_MONITORPOWER, {false, false, false}},
    {"power suspend", WM_POWERBROADCAST, PBT_APMSUSPEND, {false, true, true}},
    {"power query", WM_POWERBROADCAST, PBT_APMQUERYSUSPEND, {false, false, false}},
};

class HandlerTable : public ShellTest, public ::testing::WithParamInterface<SaverMode> {};

TEST_P(HandlerTable, each_message_ends_exactly_the_modes_it_should) {
  const SaverMode mode = GetParam();
  const int column = mode == Preview ? 0 : mode == Saver ? 1 : 2;
  for (const Row& row : kRows) {
    platform::headless::Install();
    TestShell shell;
    const HWND host =
        platform::headless::AddForeignWindow("Host", "Host", RECT{0, 0, 152, 112});
    Prepare(shell, mode, host);
    const LRESULT result = shell.WindowHandler(shell.mainWindow(), row.message, row.wParam, 0);
    EXPECT_EQ(shell.shutDown(), row.ends[column]) << row.what << " in mode " << mode;
    // SC_CLOSE outside Saver goes to the default procedure, which closes the window: the
    // quit flag without Shutdown.
    const bool closes = row.message == WM_SYSCOMMAND && row.wParam == SC_CLOSE;
    EXPECT_EQ(shell.quitRequested(), row.ends[column] || closes) << row.what << " in mode " << mode;
    if (row.ends[column]) {
      EXPECT_EQ(result, 1) << row.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Modes, HandlerTable, ::testing::Values(Preview, Saver, SaverMode::Test));

TEST_F(ShellTest, close_and_destroy_set_the_quit_flag_without_shutdown_in_every_mode) {
  for (SaverMode mode : {Preview, Saver, SaverMode::Test}) {
    for (UINT message : {WM_CLOSE, WM_DESTROY}) {
      platform::headless::Install();
      TestShell shell;
      const HWND host = platform::headless::AddForeignWindow("Host", "H", RECT{0, 0, 10, 10});
      Prepare(shell, mode, host);
      EXPECT_EQ(shell.WindowHandler(shell.mainWindow(), message, 0, 0), 1);
      EXPECT_TRUE(shell.quitRequested());
      EXPECT_FALSE(shell.shutDown());
      EXPECT_TRUE(IsWindow(shell.mainWindow())) << "WM_CLOSE does not destroy the window";
    }
  }
}

TEST_F(ShellTest, with_ExitOnMouseMove_the_31st_move_ends_saver_and_test_but_never_preview) {
  for (SaverMode mode : {Saver, SaverMode::Test, Preview}) {
    platform::headless::Install();
    TestShell shell;
    shell.session().settings.ExitOnMouseMove = 1;
    const HWND host = platform::headless::AddForeignWindow("Host", "H", RECT{0, 0, 10, 10});
    Prepare(shell, mode, host);
    for (int i = 1; i <= 30; ++i) shell.WindowHandler(shell.mainWindow(), WM_MOUSEMOVE, 0, i);
    EXPECT_FALSE(shell.shutDown()) << "30 moves are tolerated, mode " << mode;
    shell.WindowHandler(shell.mainWindow(), WM_MOUSEMOVE, 0, 31);
    EXPECT_EQ(shell.shutDown(), mode != Preview) << "mode " << mode;
  }
}

TEST_F(ShellTest, with_ExitOnMouseMove_off_movement_never_ends_but_a_key_does) {
  TestShell shell;
  shell.session().settings.ExitOnMouseMove = 0;
  Prepare(shell, Saver);
  for (int i = 0; i < 100; ++i) shell.WindowHandler(shell.mainWindow(), WM_MOUSEMOVE, 0, i);
  EXPECT_FALSE(shell.shutDown());
  EXPECT_EQ(shell.mouseMoveAllowance(), 30);
  shell.WindowHandler(shell.mainWindow(), WM_KEYDOWN, 'Q', 0);
  EXPECT_TRUE(shell.shutDown());
}

TEST_F(ShellTest, power_suspend_ends_the_saver_only_without_a_password_entry_point) {
  TestShell shell;
  Prepare(shell, Saver);
  shell.password().verify = [](HWND) -> BOOL { return 1; };
  EXPECT_EQ(shell.WindowHandler(shell.mainWindow(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0), 0);
  EXPECT_FALSE(shell.shutDown());
}

TEST_F(ShellTest, the_saver_keeps_the_cursor_hidden_and_the_test_window_gets_the_arrow_back) {
  TestShell saver;
  Prepare(saver, Saver);
  const LPARAM hit = HTCLIENT | (LPARAM{WM_MOUSEMOVE} << 16);
  EXPECT_EQ(platform::headless::Find(saver.mainWindow())->cursor, 0u) << "hidden at creation";
  EXPECT_EQ(saver.WindowHandler(saver.mainWindow(), WM_SETCURSOR, saver.mainWindow(), hit), 1);
  EXPECT_EQ(platform::headless::Find(saver.mainWindow())->cursor, 0u);

  platform::headless::Install();
  TestShell test;
  Prepare(test, SaverMode::Test);
  EXPECT_EQ(platform::headless::Find(test.mainWindow())->cursor, 0u);
  test.WindowHandler(test.mainWindow(), WM_SETCURSOR, test.mainWindow(), hit);
  EXPECT_EQ(platform::headless::Find(test.mainWindow())->cursor, HCURSOR{IDC_ARROW});
}

TEST_F(ShellTest, timer_7_turns_the_frame_count_into_frames_per_second) {
  TestShell shell;
  Prepare(shell, SaverMode::Test);
  FrameHost& frames = shell.frameHost();
  ASSERT_EQ(frames.SetUpDevice(shell.mainWindow(), true), 0);
  for (int i = 0; i < 3; ++i) ASSERT_EQ(frames.FrameStep(), S_OK);
  shell.WindowHandler(shell.mainWindow(), WM_TIMER, 7, 0);
  EXPECT_EQ(frames.framesPerSecond(), 3u);
  EXPECT_EQ(frames.framesThisSecond(), 0u);
}

TEST_F(ShellTest, the_preview_pre_loop_ends_at_the_first_tick_of_timer_1) {
  TestShell shell;
  const HWND host = platform::headless::AddForeignWindow("Host", "H", RECT{0, 0, 152, 112});
  Prepare(shell, Preview, host);
  const DWORD start = timeGetTime();
  shell.windows().RunPreviewPreLoop();
  const DWORD took = timeGetTime() - start;
  EXPECT_FALSE(shell.windows().previewLoopRunning());
  EXPECT_GE(took, 490u);
  EXPECT_FALSE(KillTimer(shell.mainWindow(), 1)) << "timer 1 was killed in its handler";
}

TEST_F(ShellTest, a_quit_during_the_preview_pre_loop_is_kept_for_the_run_loop) {
  TestShell shell;
  const HWND host = platform::headless::AddForeignWindow("Host", "H", RECT{0, 0, 152, 112});
  Prepare(shell, Preview, host);
  PostQuitMessage(0);
  shell.windows().RunPreviewPreLoop();
  MSG m{};
  ASSERT_TRUE(PeekMessageA(&m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
}

TEST_F(ShellTest, the_preview_paints_bitmap_432_at_its_own_size_when_it_exists) {
  TestShell shell;
  const HWND host = platform::headless::AddForeignWindow("Host", "H", RECT{0, 0, 152, 112});
  Prepare(shell, Preview, host);
  EXPECT_EQ(shell.WindowHandler(shell.mainWindow(), WM_PAINT, 0, 0), 0);
  const auto& paints = platform::headless::Paints();
  if (FindResourceA(0, 432, "BITMAP") == nullptr) {
    EXPECT_TRUE(paints.empty()) << "no picture: nothing painted";
    return;
  }
  ASSERT_EQ(paints.size(), 1u);
  BITMAP info{};
  ASSERT_GT(GetObjectA(shell.windows().previewPicture(), sizeof info, &info), 0);
  EXPECT_EQ(paints[0].x, 0);
  EXPECT_EQ(paints[0].y, 0);
  EXPECT_EQ(paints[0].width, info.bmWidth);
  EXPECT_EQ(paints[0].height, info.bmHeight);
}

}  // namespace
