// The Windows view of a dialog template: the dialog manager builds the dialog from the
// executable's DIALOGEX resource of the template's id (written from the same layout table
// at build time), and every message a DialogProcedure expects is handed on. Texts are the
// system's code page 1251, shown through Unicode so the desktop's own code page does not
// matter.
#include <string>

#include "platform/ui/modal_dialog.h"
#include "platform/win32/win32_sdk.h"

#include <commctrl.h>

namespace platform {
namespace {
constexpr UINT kSystemCodePage = 1251;

std::wstring Wide(const std::string& text) {
  const int length = MultiByteToWideChar(kSystemCodePage, 0, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (length > 0) {
    MultiByteToWideChar(kSystemCodePage, 0, text.data(), static_cast<int>(text.size()),
                        wide.data(), length);
  }
  return wide;
}

std::string Narrow(const std::wstring& text) {
  const int length = WideCharToMultiByte(kSystemCodePage, 0, text.data(),
                                         static_cast<int>(text.size()), nullptr, 0, nullptr,
                                         nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  if (length > 0) {
    WideCharToMultiByte(kSystemCodePage, 0, text.data(), static_cast<int>(text.size()),
                        narrow.data(), length, nullptr, nullptr);
  }
  return narrow;
}

class Win32Dialog : public DialogControls {
 public:
  explicit Win32Dialog(DialogProcedure& procedure) : procedure_(procedure) {}

  DialogProcedure& procedure() { return procedure_; }
  void Attach(HWND window) { window_ = window; }

  HWND Handle() const override { return window_; }
  void SetTitle(const std::string& text) override { SetWindowTextW(window_, Wide(text).c_str()); }
  void EndDialog(int result) override { ::EndDialog(window_, result); }

  DialogRect DialogSize() const override {
    RECT r{};
    GetWindowRect(window_, &r);
    return DialogRect{0, 0, r.right - r.left, r.bottom - r.top};
  }
  void ResizeDialog(int width, int height) override {
    SetWindowPos(window_, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
  }

  void SetText(int id, const std::string& text) override {
    SetDlgItemTextW(window_, id, Wide(text).c_str());
  }
  std::string GetText(int id) const override {
    const HWND item = GetDlgItem(window_, id);
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(item)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(GetWindowTextW(item, text.data(),
                                                        static_cast<int>(text.size()))));
    return Narrow(text);
  }
  void Enable(int id, bool enabled) override { EnableWindow(GetDlgItem(window_, id), enabled); }
  bool IsEnabled(int id) const override { return IsWindowEnabled(GetDlgItem(window_, id)) != 0; }
  void Show(int id, bool shown) override {
    ShowWindow(GetDlgItem(window_, id), shown ? SW_SHOW : SW_HIDE);
  }
  DialogRect GetRect(int id) const override {
    RECT r{};
    GetWindowRect(GetDlgItem(window_, id), &r);
    MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&r), 2);
    return DialogRect{r.left, r.top, r.right - r.left, r.bottom - r.top};
  }
  void Move(int id, const DialogRect& rect) override {
    MoveWindow(GetDlgItem(window_, id), rect.x, rect.y, rect.width, rect.height, TRUE);
  }

  void SetCheck(int id, bool checked) override {
    CheckDlgButton(window_, id, checked ? BST_CHECKED : BST_UNCHECKED);
  }
  bool GetCheck(int id) const override { return IsDlgButtonChecked(window_, id) == BST_CHECKED; }

  void SetTrackbarRange(int id, int minimum, int maximum) override {
    Send(id, TBM_SETRANGEMIN, FALSE, minimum);
    Send(id, TBM_SETRANGEMAX, TRUE, maximum);
  }
  void SetTrackbarPageSize(int id, int page) override { Send(id, TBM_SETPAGESIZE, 0, page); }
  void SetTrackbarPos(int id, int position) override { Send(id, TBM_SETPOS, TRUE, position); }
  int GetTrackbarPos(int id) const override {
    return static_cast<int>(Send(id, TBM_GETPOS, 0, 0));
  }

  void ComboReset(int id) override { Send(id, CB_RESETCONTENT, 0, 0); }
  int ComboAddString(int id, const std::string& text) override {
    const std::wstring wide = Wide(text);
    return static_cast<int>(SendDlgItemMessageW(window_, id, CB_ADDSTRING, 0,
                                                reinterpret_cast<LPARAM>(wide.c_str())));
  }
  void ComboSetItemData(int id, int index, std::intptr_t data) override {
    Send(id, CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data));
  }
  std::intptr_t ComboGetItemData(int id, int index) const override {
    if (index < 0 || index >= ComboCount(id)) return -1;
    return static_cast<std::intptr_t>(Send(id, CB_GETITEMDATA, static_cast<WPARAM>(index), 0));
  }
  void ComboSetCurSel(int id, int index) override {
    Send(id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  }
  int ComboGetCurSel(int id) const override {
    const LRESULT selected = Send(id, CB_GETCURSEL, 0, 0);
    return selected == CB_ERR ? -1 : static_cast<int>(selected);
  }
  int ComboCount(int id) const override {
    const LRESULT count = Send(id, CB_GETCOUNT, 0, 0);
    return count == CB_ERR ? 0 : static_cast<int>(count);
  }

 private:
  LRESULT Send(int id, UINT message, WPARAM wParam, LPARAM lParam) const {
    return SendDlgItemMessageW(window_, id, message, wParam, lParam);
  }

  DialogProcedure& procedure_;
  HWND window_ = nullptr;
};

INT_PTR CALLBACK DialogMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* dialog = reinterpret_cast<Win32Dialog*>(lParam);
    SetWindowLongPtrW(window, DWLP_USER, lParam);
    dialog->Attach(window);
    dialog->procedure().OnMessage(*dialog, WM_INITDIALOG, 0, 0);
    return TRUE;
  }
  auto* dialog = reinterpret_cast<Win32Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
  if (dialog == nullptr) return FALSE;
  switch (message) {
    case WM_COMMAND:
      // Programmatic changes send no notification on Windows either; the procedure sees the
      // user's clicks and choices, Escape and the close button (IDCANCEL).
      dialog->procedure().OnMessage(*dialog, message, wParam, 0);
      return TRUE;
    case WM_HSCROLL:
      // The procedure names a trackbar by its id, not by its window.
      dialog->procedure().OnMessage(*dialog, message, wParam,
                                    GetDlgCtrlID(reinterpret_cast<HWND>(lParam)));
      return TRUE;
    default: return FALSE;
  }
}

class Win32DialogRunner : public DialogRunner {
 public:
  int RunModal(const DialogTemplate& dialogTemplate, HWND owner,
               DialogProcedure& procedure) override {
    const INITCOMMONCONTROLSEX classes{sizeof(INITCOMMONCONTROLSEX), ICC_BAR_CLASSES};
    InitCommonControlsEx(&classes);
    Win32Dialog dialog(procedure);
    const INT_PTR result = DialogBoxParamW(GetModuleHandleW(nullptr),
                                           MAKEINTRESOURCEW(dialogTemplate.id), owner,
                                           DialogMessage, reinterpret_cast<LPARAM>(&dialog));
    return static_cast<int>(result);
  }
};
}  // namespace

bool DesktopDialogsAvailable() { return true; }

DialogRunner& DesktopDialogRunner() {
  static Win32DialogRunner runner;
  return runner;
}
}  // namespace platform
