// The run loop, the end request, the orderly shutdown and the single-instance check.
#include "shell_fixture.h"

namespace {

TEST_F(ShellTest, shutdown_runs_its_steps_in_order_and_sets_the_quit_flag) {
  TestShell shell;
  Prepare(shell, Saver);
  SetTimer(shell.mainWindow(), 7, 1000, nullptr);
  shell.Shutdown();
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"StopSound", "Release"}));
  EXPECT_FALSE(KillTimer(shell.mainWindow(), 7)) << "timer 7 was killed";
  EXPECT_TRUE(shell.quitRequested());
  EXPECT_FALSE(shell.session().log.isOpen());
}

TEST_F(ShellTest, request_quit_ends_only_saver_and_test) {
  for (SaverMode mode : {Config, Preview, ChangePassword}) {
    TestShell shell;
    shell.session().mode = mode;
    EXPECT_EQ(shell.RequestQuit(), 0);
    EXPECT_FALSE(shell.shutDown());
  }
  for (SaverMode mode : {Saver, SaverMode::Test}) {
    TestShell shell;
    shell.session().mode = mode;
    EXPECT_EQ(shell.RequestQuit(), 1);
    EXPECT_TRUE(shell.shutDown());
  }
}

TEST_F(ShellTest, the_loop_arms_timer_7_and_a_key_ends_the_saver_through_shutdown) {
  TestShell shell;
  Prepare(shell, Saver);
  const HWND main = shell.mainWindow();
  platform::headless::Inject(main, WM_MOUSEMOVE, 0, 0);  // ExitOnMouseMove is off by default
  platform::headless::Inject(main, WM_SYSKEYDOWN, VK_MENU, KF_ALTDOWN_LPARAM);
  platform::headless::Inject(main, WM_KEYDOWN, VK_SPACE, 1);
  EXPECT_EQ(shell.RunLoop(), 0);
  EXPECT_TRUE(shell.shutDown());
  ASSERT_GE(shell.calls.size(), 2u);
  EXPECT_EQ(std::vector<std::string>(shell.calls.begin(), shell.calls.begin() + 2),
            (std::vector<std::string>{"Load", "StartSound"}));
  EXPECT_FALSE(KillTimer(main, 7)) << "Shutdown killed timer 7";
}

TEST_F(ShellTest, a_stop_signal_during_the_load_skips_the_rest_and_ends_through_shutdown) {
  TestShell shell;
  Prepare(shell, Saver);
  shell.duringLoad = [] { SaverShell::RequestStopFromSignal(); };
  EXPECT_EQ(shell.RunLoop(), 0);
  EXPECT_EQ(shell.calls, (std::vector<std::string>{"Load", "StopSound", "Release"}));
  EXPECT_FALSE(SaverShell::StopRequested()) << "the loop acted on the stop";
}

TEST_F(ShellTest, a_host_that_destroys_the_window_during_the_load_ends_the_hosted_run) {
  const HWND host = platform::headless::AddForeignWindow("xscreensaver", "", RECT{0, 0, 640, 480});
  TestShell shell;
  shell.session().hosted = true;
  Prepare(shell, Saver, host);
  ASSERT_EQ(shell.mainWindow(), host);
  shell.duringLoad = [host] { platform::headless::DestroyElsewhere(host); };
  EXPECT_EQ(shell.RunLoop(), 0);
  ASSERT_FALSE(shell.calls.empty());
  EXPECT_EQ(shell.calls.front(), "Load");
  for (const std::string& call : shell.calls) {
    EXPECT_NE(call, "StartSound");
  }
}

TEST_F(ShellTest, closing_the_test_window_ends_the_loop_without_shutdown) {
  TestShell shell;
  Prepare(shell, SaverMode::Test);
  const HWND main = shell.mainWindow();
  platform::headless::Inject(main, WM_KEYDOWN, 'A', 1);
  platform::headless::Inject(main, WM_LBUTTONDOWN, 1, 0);
  platform::headless::Inject(main, WM_ACTIVATEAPP, 0, 0);
  platform::headless::Inject(main, WM_CLOSE, 0, 0);
  EXPECT_EQ(shell.RunLoop(), 0);
  EXPECT_TRUE(shell.quitRequested());
  EXPECT_FALSE(shell.shutDown());
  EXPECT_TRUE(KillTimer(main, 7)) << "without Shutdown timer 7 still runs";
}

TEST_F(ShellTest, WM_QUIT_ends_the_loop) {
  TestShell shell;
  const HWND host = platform::headless::AddForeignWindow("Host", "H", RECT{0, 0, 10, 10});
  Prepare(shell, Preview, host);
  PostQuitMessage(0);
  EXPECT_EQ(shell.RunLoop(), 0);
  EXPECT_FALSE(shell.shutDown());
}

TEST_F(ShellTest, a_stop_signal_ends_the_loop_through_shutdown_even_in_preview) {
  TestShell shell;
  const HWND host = platform::headless::AddForeignWindow("Host", "H", RECT{0, 0, 10, 10});
  Prepare(shell, Preview, host);
  SaverShell::RequestStopFromSignal();
  EXPECT_EQ(shell.RunLoop(), 0);
  EXPECT_TRUE(shell.shutDown());
}

TEST_F(ShellTest, the_loop_refuses_to_run_without_a_window) {
  TestShell shell;
  shell.session().mode = Saver;
  EXPECT_EQ(shell.RunLoop(), 0);
  EXPECT_EQ(shell.ExitCode(), 1);
  EXPECT_TRUE(shell.calls.empty());
}

TEST_F(ShellTest, a_second_start_finds_the_first_by_class_and_makes_no_window) {
  platform::headless::AddForeignWindow("Marwick 3D SS", "Marwick 3D SS", RECT{0, 0, 800, 600});
  TestShell shell;
  LaunchDecision launch;
  launch.mode = Saver;
  shell.StartUp(0, launch);
  EXPECT_FALSE(shell.okToRun());
  EXPECT_EQ(shell.mainWindow(), 0u);
  EXPECT_EQ(platform::headless::Windows().size(), 1u);
  EXPECT_EQ(shell.Run(), 0);
}

TEST_F(ShellTest, a_hosted_run_starts_beside_a_running_saver) {
  platform::headless::AddForeignWindow("Marwick 3D SS", "Marwick 3D SS", RECT{0, 0, 800, 600});
  const HWND host = platform::headless::AddForeignWindow("xscreensaver", "", RECT{0, 0, 640, 480});
  TestShell shell;
  LaunchDecision launch;
  launch.mode = Saver;
  launch.hosted = true;
  launch.hostWindow = host;
  shell.StartUp(0, launch);
  EXPECT_TRUE(shell.okToRun());
  EXPECT_EQ(shell.mainWindow(), host);
}

TEST_F(ShellTest, startup_makes_the_windows_of_the_mode) {
  TwoMonitors();
  TestShell shell;
  LaunchDecision launch;
  launch.mode = Saver;
  shell.StartUp(0, launch);
  EXPECT_TRUE(shell.okToRun());
  EXPECT_EQ(shell.monitorCount(), 2);
  EXPECT_EQ(platform::headless::Windows().size(), 2u);
}

}  // namespace
