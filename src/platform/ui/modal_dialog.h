// Running a modal dialog on the desktop: the view builds the controls of a template and
// hands every message to a DialogProcedure until the procedure calls EndDialog.
//
//   struct MyDialog : DialogProcedure { LRESULT OnMessage(...) override; };
//   MyDialog logic;
//   int result = DesktopDialogRunner().RunModal(kTemplate, owner, logic);  // 1 = OK
//
// Messages sent: WM_INITDIALOG once before the dialog is shown; WM_COMMAND for a clicked
// button or check box (BN_CLICKED), a list choice (CBN_SELENDOK), Escape or the close
// button (IDCANCEL); WM_HSCROLL for a trackbar moved by the user, with the Win32 code of how
// it moved (arrow keys TB_LINEUP/DOWN, Page keys TB_PAGEUP/DOWN, dragging or clicking
// TB_THUMBTRACK, Home/End TB_TOP/BOTTOM). Changes the procedure makes are never reported
// back as messages.
#pragma once
#include "platform/os/types.h"
#include "platform/ui/dialog_controls.h"
#include "platform/ui/dialog_template.h"

class DialogProcedure {
 public:
  virtual ~DialogProcedure() = default;
  virtual LRESULT OnMessage(DialogControls& dialog, UINT message, WPARAM wParam,
                            LPARAM lParam) = 0;
};

class DialogRunner {
 public:
  virtual ~DialogRunner() = default;
  // Shows the dialog, transient for `owner` (0: none), and returns the EndDialog result;
  // -1 when it cannot be shown.
  virtual int RunModal(const DialogTemplate& dialogTemplate, HWND owner,
                       DialogProcedure& procedure) = 0;
};

namespace platform {
// True when a display can be opened for dialogs (GTK initialised; always on Windows).
bool DesktopDialogsAvailable();
// The GTK 3 view; on Windows the system's dialog manager over the executable's DIALOGEX
// resources of the same ids (platform/win32/ui). Needs DesktopDialogsAvailable().
DialogRunner& DesktopDialogRunner();
}  // namespace platform
