#include "shell/saver_shell.h"

#include "platform/os/text_encoding.h"
#include "platform/os/user_report.h"
#include "platform/window/messages.h"
#include "shell/saver_window_class.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/window_title_lookup.h"
#include "settings/config_dialog.h"
#include "settings/config_dialog_hooks.h"

SaverShell* g_saverShell = nullptr;

SaverShell::SaverShell() {
  defaultsTable_.LoadDefaultsFile();
  ApplyDefaults(defaultsTable_, defaultSettings_, useBumpWaterDefault_);
  settings_ = defaultSettings_;
  g_saverShell = this;
  mouseMoveAllowance_ = 30;
  device_ = nullptr;
  frameParity_ = 1;
  logSwitch_ = 0;
}

SaverShell::~SaverShell() {
  // A run that ended without Shutdown (its window was closed) still lets its device go.
  if (device_ != nullptr) device_->Release();
  if (g_saverShell == this) g_saverShell = nullptr;
}

LRESULT SaverShell::DefaultWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcA(window, message, wParam, lParam);
}

void SaverShell::StartUp(HINSTANCE instance, const LaunchDecision& launch) {
  captions_.Load();
  InitDefaults();
  instance_ = instance;
  mode_ = launch.mode;
  hostWindow_ = launch.hostWindow;
  hosted_ = launch.hosted;
  launchFps_ = launch.fps;
  if (launch.delayMicroseconds >= 0) {
    frameDelayMs_ = launch.delayMicroseconds / 1000 > 2 ? launch.delayMicroseconds / 1000 : 2;
  }
  runLog_.SetEnabled(logSwitch_ != 0);
  if (mode_ == Preview || mode_ == Saver || mode_ == Test) {
    runLog_.Open("Saver_Log.txt");
  } else if (mode_ == Config) {
    runLog_.Open("Config_Log.txt");
  }
  // Direct3D and its adapters, in every mode: without them nothing can run.
  adapters_.captions = &captions_;
  if (adapters_.Init(&runLog_) != 0) {
    okToRun_ = 0;
    exitCode_ = 1;
    return;
  }
  // Single-instance check 1: a window of the saver's class. A hosted run is its host's
  // business and is never refused.
  if (!hosted_ && FindWindowA(kSaverWindowClass, nullptr) != 0) okToRun_ = 0;
  // Single-instance check 2: an open configuration dialog, found by its title.
  if (!hosted_ && platform::FindTopLevelWindowByTitle(
          platform::Cp1251ToUtf8(captions_.Find("screensaver_configuration")).c_str()) != 0) {
    okToRun_ = 0;
  }
  if (!okToRun_) return;
  BeforeWindows();
  EnumerateMonitors();
  if (mode_ == Preview || mode_ == Saver || mode_ == Test) {
    if (FAILED(CreateSaverWindows())) runLog_.Write("Cannot create Saver Window!");
    runLog_.Write("Create Saver Window complete");
  }
  if (mode_ == Preview && mainWindow_ != 0) RunPreviewPreLoop();
}

int SaverShell::Run() {
  if (!okToRun_) return 0;
  switch (mode_) {
    case Config: ShowConfigDialog(); break;
    case ChangePassword: ChangeSaverPassword(); break;
    case Preview:
    case Saver:
    case Test: RunModeLoop(); break;
  }
  return 0;
}

void SaverShell::ShowConfigDialog() {
  if (!platform::DesktopDialogsAvailable()) {
    platform::TellUserError(platform::NoDialogDisplayText());
    exitCode_ = 1;
    return;
  }
  // /c:HWND names the window that asked for the dialog; when it has gone meanwhile the
  // dialog is still shown, owned by nothing (an owner that does not exist shows nothing).
  if (hostWindow_ != 0 && !IsWindow(hostWindow_)) {
    runLog_.Write("The dialog's owner window is gone: shown without one");
    hostWindow_ = 0;
  }
  ShellDialogHooks<SaverShell> hooks(*this);
  ConfigDialog dialog(ConfigDialogContext{
      .settings = &settings_,
      .defaults = &defaultSettings_,
      .defaultsTable = &defaultsTable_,
      .captions = &captions_,
      .hooks = &hooks,
      .lists = &adapters_,
      .runner = &platform::DesktopDialogRunner(),
      .log = &runLog_,
  });
  // OK whose save failed showed its warning; the status says it too.
  if (dialog.Show(hostWindow_) < 0 || dialog.SaveFailed()) exitCode_ = 1;
}

