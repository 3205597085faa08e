// A modal dialog's controls, reached by control id, in the shape of the Win32 dialog
// messages the system's dialog code is written against. The dialog logic (a
// DialogProcedure) talks only to this interface, so it runs the same over the GTK view of
// modal_dialog.h and over a recording fake in tests.
//
// Texts are in the system's code page (1251); the view shows them converted.
// Positions are pixels of the dialog's client area; the view turned the template's dialog
// units into pixels when it built the controls.
#pragma once
#include <cstdint>
#include <string>

#include "platform/os/types.h"

#if defined(_WIN32)
#include "platform/win32/ui/dialog_messages_win32.h"  // Windows' own message numbers
#else
// Messages a DialogProcedure receives.
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;  // wParam: MAKEWPARAM(control id, notification)
inline constexpr UINT WM_HSCROLL = 0x0114;  // wParam: LOWORD scroll code; lParam: trackbar id

// Notifications in the high word of WM_COMMAND's wParam.
inline constexpr UINT BN_CLICKED = 0;
inline constexpr UINT CBN_SELENDOK = 9;

// Trackbar scroll codes in the low word of WM_HSCROLL's wParam.
inline constexpr UINT TB_LINEUP = 0;
inline constexpr UINT TB_LINEDOWN = 1;
inline constexpr UINT TB_PAGEUP = 2;
inline constexpr UINT TB_PAGEDOWN = 3;
inline constexpr UINT TB_THUMBPOSITION = 4;
inline constexpr UINT TB_THUMBTRACK = 5;
inline constexpr UINT TB_TOP = 6;
inline constexpr UINT TB_BOTTOM = 7;
inline constexpr UINT TB_ENDTRACK = 8;

// Buttons that end a dialog; Escape and the window's close button send IDCANCEL.
inline constexpr int IDCANCEL = 2;  // IDOK (1) is in platform/os/message_box.h

inline constexpr int SW_SHOWNORMAL = 1;
#endif  // !_WIN32

constexpr WPARAM MakeWParam(UINT low, UINT high) {
  return static_cast<WPARAM>((low & 0xFFFFu) | ((high & 0xFFFFu) << 16));
}
constexpr UINT LowWord(WPARAM value) { return static_cast<UINT>(value & 0xFFFFu); }
constexpr UINT HighWord(WPARAM value) { return static_cast<UINT>((value >> 16) & 0xFFFFu); }

struct DialogRect {
  int x = 0, y = 0, width = 0, height = 0;  // pixels
};

class DialogControls {
 public:
  virtual ~DialogControls() = default;

  virtual HWND Handle() const = 0;  // the dialog window (0 when it has none, as in tests)
  virtual void SetTitle(const std::string& text) = 0;
  virtual void EndDialog(int result) = 0;  // the modal run returns `result`

  // The dialog window's own size, in pixels.
  virtual DialogRect DialogSize() const = 0;
  virtual void ResizeDialog(int width, int height) = 0;

  // Any control.
  virtual void SetText(int id, const std::string& text) = 0;
  virtual std::string GetText(int id) const = 0;
  virtual void Enable(int id, bool enabled) = 0;
  virtual bool IsEnabled(int id) const = 0;
  virtual void Show(int id, bool shown) = 0;
  virtual DialogRect GetRect(int id) const = 0;
  virtual void Move(int id, const DialogRect& rect) = 0;

  // Check boxes and radio buttons (BM_SETCHECK / BM_GETCHECK).
  virtual void SetCheck(int id, bool checked) = 0;
  virtual bool GetCheck(int id) const = 0;

  // Trackbars (TBM_SETRANGE, TBM_SETPAGESIZE, TBM_SETPOS, TBM_GETPOS); positions clamp to
  // the range.
  virtual void SetTrackbarRange(int id, int minimum, int maximum) = 0;
  virtual void SetTrackbarPageSize(int id, int page) = 0;
  virtual void SetTrackbarPos(int id, int position) = 0;
  virtual int GetTrackbarPos(int id) const = 0;

  // Drop-down lists (CB_RESETCONTENT, CB_ADDSTRING, CB_SETITEMDATA, CB_GETITEMDATA,
  // CB_SETCURSEL, CB_GETCURSEL). Indexes count from 0; -1 is "no selection".
  virtual void ComboReset(int id) = 0;
  virtual int ComboAddString(int id, const std::string& text) = 0;  // the new item's index
  virtual void ComboSetItemData(int id, int index, std::intptr_t data) = 0;
  virtual std::intptr_t ComboGetItemData(int id, int index) const = 0;  // -1 for a bad index
  virtual void ComboSetCurSel(int id, int index) = 0;
  virtual int ComboGetCurSel(int id) const = 0;
  virtual int ComboCount(int id) const = 0;
};
