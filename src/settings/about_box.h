// AboutBox: the logic of the About box (template 235): title and OK from the captions,
// the seven About lines in labels 1117 ... 1123. OK ends it with 1, Escape with 2.
#pragma once
#include "platform/ui/modal_dialog.h"

class UiTextTable;

class AboutBox : public DialogProcedure {
 public:
  explicit AboutBox(const UiTextTable& captions) : captions_(captions) {}
  LRESULT OnMessage(DialogControls& dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  const UiTextTable& captions_;
};
