#include "settings/about_box.h"

#include "platform/os/message_box.h"
#include "settings/config_dialog_template.h"
#include "settings/ui_text_table.h"

LRESULT AboutBox::OnMessage(DialogControls& dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    dialog.SetTitle(captions_.Find("about"));
    dialog.SetText(config_ids::kOk, captions_.Find("ok"));
    for (int i = 0; i < UiTextTable::kAboutLines; ++i) {
      dialog.SetText(config_ids::kFirstAboutLine + i, captions_.AboutLine(i));
    }
    return 1;
  }
  if (message == WM_COMMAND && HighWord(wParam) == BN_CLICKED) {
    const int id = static_cast<int>(LowWord(wParam));
    if (id == IDOK || id == IDCANCEL) {
      dialog.EndDialog(id);
      return 1;
    }
  }
  return 0;
}
