#include "recording_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "platform/os/message_box.h"

RecordingDialog::RecordingDialog(const DialogTemplate& t) {
  size_ = DialogRect{0, 0, t.width * 3 / 2, t.height * 13 / 8};
  for (std::size_t i = 0; i < t.count; ++i) {
    const DialogItem& item = t.items[i];
    if (item.id < 0) continue;
    RecordedControl& c = controls_[item.id];
    c.kind = item.kind;
    c.rect = DialogRect{item.x * 3 / 2, item.y * 13 / 8, item.width * 3 / 2, item.height * 13 / 8};
  }
}

RecordedControl& RecordingDialog::Must(int id) {
  auto it = controls_.find(id);
  if (it == controls_.end()) {
    ADD_FAILURE() << "no control " << id << " in the template";
    return controls_[id];
  }
  return it->second;
}

const RecordedControl& RecordingDialog::Must(int id) const {
  auto it = controls_.find(id);
  if (it == controls_.end()) throw std::out_of_range("no control " + std::to_string(id));
  return it->second;
}

LRESULT RecordingDialog::Send(DialogProcedure& logic, UINT message, WPARAM wParam, LPARAM lParam) {
  return logic.OnMessage(*this, message, wParam, lParam);
}

void RecordingDialog::Click(DialogProcedure& logic, int id) {
  RecordedControl& c = Must(id);
  if (!c.enabled) return;  // a greyed control cannot be clicked
  if (c.kind == DialogItemKind::CheckBox) c.checked = !c.checked;
  if (c.kind == DialogItemKind::RadioButton) c.checked = true;
  Send(logic, WM_COMMAND, MakeWParam(static_cast<UINT>(id), BN_CLICKED));
}

void RecordingDialog::Scroll(DialogProcedure& logic, int id, UINT code, int newPosition) {
  RecordedControl& c = Must(id);
  c.position = std::clamp(newPosition, c.minimum, c.maximum);
  Send(logic, WM_HSCROLL, MakeWParam(code, 0), id);
}

void RecordingDialog::Choose(DialogProcedure& logic, int id, int item) {
  Must(id).selection = item;
  Send(logic, WM_COMMAND, MakeWParam(static_cast<UINT>(id), CBN_SELENDOK));
}

void RecordingDialog::SetTitle(const std::string& text) {
  title_ = text;
  Record("SetTitle " + text);
}
void RecordingDialog::EndDialog(int result) {
  ended_ = result;
  Record("EndDialog " + std::to_string(result));
}
void RecordingDialog::ResizeDialog(int width, int height) {
  size_.width = width;
  size_.height = height;
  Record("ResizeDialog " + std::to_string(width) + "x" + std::to_string(height));
}
void RecordingDialog::SetText(int id, const std::string& text) {
  Must(id).text = text;
  Record("SetText " + std::to_string(id) + " " + text);
}
std::string RecordingDialog::GetText(int id) const { return Must(id).text; }
void RecordingDialog::Enable(int id, bool enabled) {
  Must(id).enabled = enabled;
  Record("Enable " + std::to_string(id) + (enabled ? " on" : " off"));
}
bool RecordingDialog::IsEnabled(int id) const { return Must(id).enabled; }
void RecordingDialog::Show(int id, bool shown) {
  Must(id).shown = shown;
  Record("Show " + std::to_string(id) + (shown ? " on" : " off"));
}
DialogRect RecordingDialog::GetRect(int id) const { return Must(id).rect; }
void RecordingDialog::Move(int id, const DialogRect& rect) {
  Must(id).rect = rect;
  Record("Move " + std::to_string(id) + " " + std::to_string(rect.x) + "," + std::to_string(rect.y));
}
void RecordingDialog::SetCheck(int id, bool checked) {
  Must(id).checked = checked;
  Record("SetCheck " + std::to_string(id) + (checked ? " on" : " off"));
}
bool RecordingDialog::GetCheck(int id) const { return Must(id).checked; }
void RecordingDialog::SetTrackbarRange(int id, int minimum, int maximum) {
  RecordedControl& c = Must(id);
  c.minimum = minimum;
  c.maximum = maximum;
  c.position = std::clamp(c.position, minimum, maximum);
}
void RecordingDialog::SetTrackbarPageSize(int id, int page) { Must(id).page = page; }
void RecordingDialog::SetTrackbarPos(int id, int position) {
  RecordedControl& c = Must(id);
  c.position = std::clamp(position, c.minimum, c.maximum);
}
int RecordingDialog::GetTrackbarPos(int id) const { return Must(id).position; }
void RecordingDialog::ComboReset(int id) {
  RecordedControl& c = Must(id);
  c.items.clear();
  c.itemData.clear();
  c.selection = -1;
}
int RecordingDialog::ComboAddString(int id, const std::string& text) {
  RecordedControl& c = Must(id);
  c.items.push_back(text);
  c.itemData.push_back(0);
  return static_cast<int>(c.items.size()) - 1;
}
void RecordingDialog::ComboSetItemData(int id, int index, std::intptr_t data) {
  RecordedControl& c = Must(id);
  if (index >= 0 && index < static_cast<int>(c.itemData.size())) c.itemData[index] = data;
}
std::intptr_t RecordingDialog::ComboGetItemData(int id, int index) const {
  const RecordedControl& c = Must(id);
  if (index < 0 || index >= static_cast<int>(c.itemData.size())) return -1;
  return c.itemData[index];
}
void RecordingDialog::ComboSetCurSel(int id, int index) {
  RecordedControl& c = Must(id);
  c.selection = (index >= 0 && index < static_cast<int>(c.items.size())) ? index : -1;
}
int RecordingDialog::ComboGetCurSel(int id) const { return Must(id).selection; }
int RecordingDialog::ComboCount(int id) const { return static_cast<int>(Must(id).items.size()); }

int RecordingRunner::RunModal(const DialogTemplate& t, HWND owner, DialogProcedure& procedure) {
  RecordingDialog dialog(t);
  dialog.Send(procedure, WM_INITDIALOG);
  dialog.Click(procedure, IDOK);
  Run run{t.id, owner, {}, dialog.title()};
  for (const std::string& call : dialog.calls()) {
    if (call.rfind("SetText ", 0) == 0) run.texts.push_back(call.substr(8));
  }
  runs.push_back(run);
  return dialog.ended();
}
