// The saver's own password paths, which Linux never takes (the lock screen asks): tested with
// a forced platform flag and a stand-in library built for the test.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/os/dynamic_library.h"
#include "platform/os/settings_store.h"
#include "shell_fixture.h"

namespace {
namespace fs = std::filesystem;

// The stand-in for the system's password libraries: answers as told and remembers its calls.
constexpr const char kStandinSource[] = R"(
#include <stdint.h>
#include <string.h>
static int answer = 1, calls = 0;
static uintptr_t owner = 0;
static char provider[32];
int VerifyScreenSavePwd(uintptr_t window) { ++calls; owner = window; return answer; }
unsigned PwdChangePasswordA(const char* p, uintptr_t window, unsigned a, void* b) {
  ++calls; owner = window; strncpy(provider, p, sizeof provider - 1);
  return a == 0 && b == 0 ? 0 : 1;
}
void StandinSetAnswer(int a) { answer = a; }
int StandinCalls(void) { return calls; }
uintptr_t StandinOwner(void) { return owner; }
const char* StandinProvider(void) { return provider; }
)";

class Password : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    dir_ = fs::temp_directory_path() / ("marwick-pwd-" + std::to_string(getpid()));
    fs::create_directories(dir_);
    library_ = (dir_ / "standin.so").string();
    if (!fs::exists(library_)) {
      std::ofstream(dir_ / "standin.c") << kStandinSource;
      const std::string cmd = "cc -shared -fPIC -o '" + library_ + "' '" +
                              (dir_ / "standin.c").string() + "' 2>/dev/null";
      if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "no C compiler for the stand-in library";
    }
    handle_ = LoadLibraryA(library_.c_str());
    ASSERT_NE(handle_, 0u);
    setAnswer_ = reinterpret_cast<void (*)(int)>(GetProcAddress(handle_, "StandinSetAnswer"));
    calls_ = reinterpret_cast<int (*)()>(GetProcAddress(handle_, "StandinCalls"));
    owner_ = reinterpret_cast<std::uintptr_t (*)()>(GetProcAddress(handle_, "StandinOwner"));
    provider_ = reinterpret_cast<const char* (*)()>(GetProcAddress(handle_, "StandinProvider"));
    setAnswer_(1);
    platform::SetSettingsStoreFolderForTesting((dir_ / "store").string());
  }
  void TearDown() override {
    platform::SetSettingsStoreFolderForTesting("");
    if (handle_ != 0) FreeLibrary(handle_);
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    ShellTest::TearDown();
  }
  static void StoreUsePassword(DWORD value) {
    HKEY key = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Control Panel\\Desktop", 0, nullptr, 0,
                              KEY_WRITE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "ScreenSaveUsePassword", 0, REG_DWORD,
                   reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(key);
  }
  // A saver whose platform asks for the password itself, pointed at the stand-in.
  void Arm(TestShell& shell, SaverMode mode = Saver) {
    Prepare(shell, mode);
    shell.password().config.saverAsksPassword = true;
    shell.password().config.verifyLibrary = library_.c_str();
    shell.password().config.changeLibrary = library_.c_str();
    shell.password().asksItself = true;
    shell.password().SetUp(shell.session().mode);
  }

  fs::path dir_;
  std::string library_;
  HMODULE handle_ = 0;
  void (*setAnswer_)(int) = nullptr;
  int (*calls_)() = nullptr;
  std::uintptr_t (*owner_)() = nullptr;
  const char* (*provider_)() = nullptr;
};

TEST_F(Password, linux_never_loads_a_password_library_even_with_a_password_configured) {
  StoreUsePassword(1);
  TestShell shell;
  Prepare(shell, Saver);
  shell.password().config.verifyLibrary = library_.c_str();
  platform::headless::Inject(shell.mainWindow(), WM_KEYDOWN, 'A', 1);
  shell.RunLoop();  // takes the platform flag from the platform: false here
  EXPECT_FALSE(shell.password().asksItself);
  EXPECT_EQ(shell.password().library, 0u);
  EXPECT_TRUE(shell.shutDown()) << "the first key ends it without asking";
  EXPECT_EQ(calls_(), 0);
}

TEST_F(Password, no_value_a_zero_value_or_test_mode_load_nothing) {
  {
    TestShell shell;
    Arm(shell);
    EXPECT_EQ(shell.password().library, 0u) << "no value stored";
  }
  StoreUsePassword(0);
  {
    platform::headless::Install();
    TestShell shell;
    Arm(shell);
    EXPECT_EQ(shell.password().library, 0u) << "value 0";
  }
  StoreUsePassword(1);
  {
    platform::headless::Install();
    TestShell shell;
    Arm(shell, SaverMode::Test);
    EXPECT_EQ(shell.password().library, 0u) << "mode Test never asks";
  }
}

TEST_F(Password, a_rejected_password_keeps_the_saver_running_and_the_next_move_asks_again) {
  StoreUsePassword(1);
  TestShell shell;
  Arm(shell);
  ASSERT_NE(shell.password().library, 0u);
  ASSERT_NE(shell.password().verify, nullptr);
  shell.session().settings.ExitOnMouseMove = 1;
  setAnswer_(0);
  // One frame drawn: the dialog shows it.
  ASSERT_EQ(shell.frameHost().SetUpDevice(shell.mainWindow(), false), 0);
  ASSERT_EQ(shell.frameHost().FrameStep(), S_OK);
  ASSERT_EQ(shell.frameHost().frameParity(), 0u);
  const std::size_t presents = Recording().Count("Present");
  EXPECT_EQ(shell.WindowHandler(shell.mainWindow(), WM_KEYDOWN, 'A', 1), 0);
  EXPECT_EQ(calls_(), 1);
  EXPECT_EQ(owner_(), shell.mainWindow());
  EXPECT_FALSE(shell.shutDown());
  EXPECT_EQ(shell.mouseMoveAllowance(), 0);
  EXPECT_EQ(Recording().Count("Present"), presents + 1) << "the last frame behind the dialog";
  EXPECT_EQ(shell.frameHost().frameParity(), 1u);
  EXPECT_NEAR(shell.frameHost().lastFrameTime(), static_cast<double>(timeGetTime()), 50.0);
  EXPECT_EQ(platform::headless::Find(shell.mainWindow())->cursor, 0u);
  // Power suspend does not end it while the entry point is loaded.
  shell.WindowHandler(shell.mainWindow(), WM_POWERBROADCAST, PBT_APMSUSPEND, 0);
  EXPECT_EQ(calls_(), 1);
  // The very next mouse move asks again; accepted, the saver ends and frees the library.
  setAnswer_(1);
  EXPECT_EQ(shell.WindowHandler(shell.mainWindow(), WM_MOUSEMOVE, 0, 0), 1);
  EXPECT_EQ(calls_(), 2);
  EXPECT_TRUE(shell.shutDown());
  EXPECT_EQ(shell.password().library, 0u);
  EXPECT_EQ(shell.password().verify, nullptr);
}

TEST_F(Password, change_password_hands_the_host_window_to_the_change_entry_point) {
  TestShell shell;
  shell.session().mode = ChangePassword;
  shell.session().hostWindow = 1234;
  shell.password().config.changeLibrary = library_.c_str();
  shell.Run();
  EXPECT_EQ(calls_(), 1);
  EXPECT_EQ(owner_(), 1234u);
  EXPECT_STREQ(provider_(), "SCRSAVE");
  EXPECT_TRUE(platform::headless::Windows().empty());
}

TEST_F(Password, a_missing_change_library_does_nothing) {
  TestShell shell;
  shell.session().mode = ChangePassword;
  shell.session().hostWindow = 1234;
  shell.Run();  // "MPR.DLL" does not exist here
  EXPECT_EQ(calls_(), 0);
}

}  // namespace
