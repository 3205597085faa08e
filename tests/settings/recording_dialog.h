// A DialogControls that keeps each control's state by id, records every call, and acts for
// the user the way the desktop's controls do (an auto check box toggles itself before it
// reports the click, a trackbar moves before it reports the scroll).
//
//   RecordingDialog dialog(ConfigDialogTemplate());
//   dialog.Send(logic, WM_INITDIALOG);
//   dialog.Click(logic, 1021);                 // the user clicks "Enable Music"
//   EXPECT_FALSE(dialog.control(1020).enabled);
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/ui/modal_dialog.h"

struct RecordedControl {
  DialogItemKind kind = DialogItemKind::Label;
  std::string text;
  bool enabled = true;
  bool shown = true;
  bool checked = false;
  DialogRect rect;
  int minimum = 0, maximum = 100, page = 0, position = 0;
  std::vector<std::string> items;
  std::vector<std::intptr_t> itemData;
  int selection = -1;
};

class RecordingDialog : public DialogControls {
 public:
  // Controls and sizes from the template, one dialog unit as 1.5 x 1.625 pixels.
  explicit RecordingDialog(const DialogTemplate& dialogTemplate);

  // The user's actions: each changes the control, then sends its message.
  LRESULT Send(DialogProcedure& logic, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  void Click(DialogProcedure& logic, int id);
  void Scroll(DialogProcedure& logic, int id, UINT code, int newPosition);
  void Choose(DialogProcedure& logic, int id, int item);

  RecordedControl& control(int id) { return controls_.at(id); }
  const std::vector<std::string>& calls() const { return calls_; }
  void ClearCalls() { calls_.clear(); }
  std::string title() const { return title_; }
  int ended() const { return ended_; }  // EndDialog's result, -1 while open
  DialogRect size() const { return size_; }

  HWND Handle() const override { return 0x5150; }
  void SetTitle(const std::string& text) override;
  void EndDialog(int result) override;
  DialogRect DialogSize() const override { return size_; }
  void ResizeDialog(int width, int height) override;
  void SetText(int id, const std::string& text) override;
  std::string GetText(int id) const override;
  void Enable(int id, bool enabled) override;
  bool IsEnabled(int id) const override;
  void Show(int id, bool shown) override;
  DialogRect GetRect(int id) const override;
  void Move(int id, const DialogRect& rect) override;
  void SetCheck(int id, bool checked) override;
  bool GetCheck(int id) const override;
  void SetTrackbarRange(int id, int minimum, int maximum) override;
  void SetTrackbarPageSize(int id, int page) override;
  void SetTrackbarPos(int id, int position) override;
  int GetTrackbarPos(int id) const override;
  void ComboReset(int id) override;
  int ComboAddString(int id, const std::string& text) override;
  void ComboSetItemData(int id, int index, std::intptr_t data) override;
  std::intptr_t ComboGetItemData(int id, int index) const override;
  void ComboSetCurSel(int id, int index) override;
  int ComboGetCurSel(int id) const override;
  int ComboCount(int id) const override;

 private:
  RecordedControl& Must(int id);
  const RecordedControl& Must(int id) const;
  void Record(std::string call) { calls_.push_back(std::move(call)); }

  std::map<int, RecordedControl> controls_;
  std::vector<std::string> calls_;
  std::string title_;
  DialogRect size_;
  int ended_ = -1;
};

// A DialogRunner that runs a dialog over a RecordingDialog: it sends WM_INITDIALOG, then
// lets `script` act as the user, and returns EndDialog's result.
class RecordingRunner : public DialogRunner {
 public:
  struct Run {
    int templateId;
    HWND owner;
    std::vector<std::string> texts;  // every SetText of the run, "id=text"
    std::string title;
  };
  int RunModal(const DialogTemplate& dialogTemplate, HWND owner,
               DialogProcedure& procedure) override;
  std::vector<Run> runs;
};
