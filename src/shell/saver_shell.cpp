#include "shell/saver_shell.h"

#include <cstdio>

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
  if (g_saverShell == this) g_saverShell = nullptr;
}

LRESULT SaverShell::DefaultWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
HRESULT SaverShell::RestoreDeviceState(IDirect3DDevice8*) { return S_OK; }
HRESULT SaverShell::DrawLoadingScreen(IDirect3DDevice8*) { return S_OK; }
HRESULT SaverShell::FrameMove(IDirect3DDevice8*, float) { return S_OK; }
HRESULT SaverShell::Render(IDirect3DDevice8*) { return S_OK; }

void SaverShell::StartUp(HINSTANCE instance, const LaunchDecision& launch) {
  captions_.Load();
  InitDefaults();
  instance_ = instance;
  mode_ = launch.mode;
  hostWindow_ = launch.hostWindow;
  hosted_ = launch.hosted;
  runLog_.SetEnabled(logSwitch_ != 0);
  if (mode_ == Preview || mode_ == Saver || mode_ == Test) {
    runLog_.Open("Saver_Log.txt");
  } else if (mode_ == Config) {
    runLog_.Open("Config_Log.txt");
  }
  if (!okToRun_) return;
  BeforeWindows();
}

int SaverShell::Run() {
  if (!okToRun_) return 0;
  switch (mode_) {
    case Config: Unavailable("the configuration dialog"); break;
    case ChangePassword: break;  // the desktop asks for passwords itself on Linux
    case Preview: Unavailable("the preview"); break;
    case Saver: Unavailable(hosted_ ? "drawing into a host's window" : "the full-screen saver"); break;
    case Test: Unavailable("the windowed test run"); break;
  }
  return 0;
}

void SaverShell::Unavailable(const char* what) {
  std::fprintf(stderr, "marwick3d: %s is not available in this build yet\n", what);
  exitCode_ = 1;
}
