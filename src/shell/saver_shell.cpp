#include "shell/saver_shell.h"

#include "platform/os/user_report.h"
#include "platform/ui/modal_dialog.h"
#include "platform/window/messages.h"
#include "settings/config_dialog.h"
#include "settings/config_dialog_hooks.h"

SaverShell* g_saverShell = nullptr;

SaverShell::SaverShell(Scene& scene)
    : scene_(scene), frameHost_(scene, session_.settings, session_.log) {
  g_saverShell = this;
}

SaverShell::~SaverShell() {
  if (g_saverShell == this) g_saverShell = nullptr;
}

void SaverShell::StartUp(HINSTANCE instance, const LaunchDecision& launch) {
  session_.Begin(instance, launch);
  scene_.InitDefaults(session_.defaultsTable);
  // Direct3D and its adapters, in every mode: without them nothing can run.
  frameHost_.adapters().captions = &session_.captions;
  if (frameHost_.adapters().Init(&session_.log) != 0) {
    okToRun_ = 0;
    exitCode_ = 1;
    return;
  }
  if (session_.AnotherInstanceRuns()) okToRun_ = 0;
  if (!okToRun_) return;
  windows_.EnumerateMonitors();
  const SaverMode mode = session_.mode;
  if (mode == Preview || mode == Saver || mode == Test) {
    if (FAILED(windows_.Create(mode, session_.hostWindow, session_.hosted, session_.instance))) {
      session_.log.Write("Cannot create Saver Window!");
    }
    session_.log.Write("Create Saver Window complete");
  }
  if (mode == Preview && windows_.mainWindow() != 0) windows_.RunPreviewPreLoop();
}

int SaverShell::Run() {
  if (!okToRun_) return 0;
  switch (session_.mode) {
    case Config: ShowConfigDialog(); break;
    case ChangePassword: password_.Change(session_.hostWindow); break;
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
  if (session_.hostWindow != 0 && !IsWindow(session_.hostWindow)) {
    session_.log.Write("The dialog's owner window is gone: shown without one");
    session_.hostWindow = 0;
  }
  ShellDialogHooks<Scene> hooks(scene_);
  ConfigDialog dialog(ConfigDialogContext{
      .settings = &session_.settings,
      .defaults = &session_.defaults,
      .defaultsTable = &session_.defaultsTable,
      .captions = &session_.captions,
      .hooks = &hooks,
      .lists = &frameHost_.adapters(),
      .runner = &platform::DesktopDialogRunner(),
      .log = &session_.log,
  });
  // OK whose save failed showed its warning; the status says it too.
  if (dialog.Show(session_.hostWindow) < 0 || dialog.SaveFailed()) exitCode_ = 1;
}

SceneContext SaverShell::SceneContextNow() {
  SceneContext context = frameHost_.Context(windows_.mainWindow());
  context.shouldStop = [this] { return LoadShouldStop(); };
  return context;
}
