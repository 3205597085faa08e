// The end of a run: the end request with its password veto, and the orderly shutdown.
#include "platform/window/messages.h"
#include "shell/saver_shell.h"

int SaverShell::RequestQuit() {
  const SaverMode mode = session_.mode;
  if (mode != Saver && mode != Test) return 0;  // in Preview input ends nothing
  if (password_.Armed(mode)) {
    // Show the last rendered frame behind the dialog.
    frameHost_.ShowLastFrame();
    if (!password_.Accepted(windows_.mainWindow())) {
      // Rejected or cancelled: go on as if nothing happened; the time in the dialog is no
      // frame's time, and the very next mouse move asks again.
      SetCursor(0);
      mouseMoveAllowance_ = 0;
      frameHost_.ResumeAfterPause();
      return 0;
    }
  }
  Shutdown();
  return 1;
}

void SaverShell::Shutdown() {
  scene_.StopSound(SceneContextNow());
  frameHost_.Release();
  KillTimer(windows_.mainWindow(), 7);
  password_.Release();
  quit_ = 1;
  session_.log.Close();
}
