// Prints the dialog templates 2003 and 235 as resource-script DIALOGEX blocks (stdout, or the
// file named by the one argument). Positions are the templates' dialog units; texts are set
// by the dialog code at run time from the caption table, so the script carries none. Items
// marked notOnWindows (settings of Linux desktops) are left out.
#include <cstdio>

#include "settings/config_dialog_template.h"

namespace {
struct ControlStyle {
  const char* className;
  const char* style;
};

ControlStyle StyleOf(DialogItemKind kind) {
  switch (kind) {
    case DialogItemKind::GroupBox: return {"Button", "BS_GROUPBOX"};
    case DialogItemKind::Label: return {"Static", "SS_LEFT"};
    case DialogItemKind::CenteredLabel: return {"Static", "SS_CENTER"};
    case DialogItemKind::CheckBox: return {"Button", "BS_AUTOCHECKBOX | WS_TABSTOP"};
    case DialogItemKind::RadioButton: return {"Button", "BS_AUTORADIOBUTTON | WS_TABSTOP"};
    case DialogItemKind::Trackbar: return {"msctls_trackbar32", "TBS_HORZ | WS_TABSTOP"};
    case DialogItemKind::DropDownList:
      return {"ComboBox", "CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP"};
    case DialogItemKind::PushButton: return {"Button", "BS_PUSHBUTTON | WS_TABSTOP"};
    case DialogItemKind::DefaultButton: return {"Button", "BS_DEFPUSHBUTTON | WS_TABSTOP"};
    case DialogItemKind::Picture: return {"Static", "SS_BITMAP | SS_REALSIZECONTROL"};
  }
  return {"Static", "SS_LEFT"};
}

void PrintDialog(std::FILE* out, const DialogTemplate& t) {
  std::fprintf(out,
               "%d DIALOGEX 0, 0, %d, %d\n"
               "STYLE DS_MODALFRAME | DS_SETFONT | DS_CENTER | WS_POPUP | WS_CAPTION | "
               "WS_SYSMENU\n"
               "FONT 8, \"MS Shell Dlg\"\n"
               "BEGIN\n",
               t.id, t.width, t.height);
  bool previousRadio = false;
  for (std::size_t i = 0; i < t.count; ++i) {
    const DialogItem& item = t.items[i];
    if (item.notOnWindows) continue;
    const ControlStyle style = StyleOf(item.kind);
    const bool radio = item.kind == DialogItemKind::RadioButton;
    // A run of radio buttons is one group: it starts a group, and so does what follows it.
    const char* group = radio && previousRadio ? "" : " | WS_GROUP";
    previousRadio = radio;
    if (item.kind == DialogItemKind::Picture) {
      std::fprintf(out, "  CONTROL %d, %d, \"%s\", %s | WS_CHILD | WS_VISIBLE%s, %d, %d, %d, %d\n",
                   item.bitmap, item.id, style.className, style.style, group, item.x, item.y,
                   item.width, item.height);
    } else {
      std::fprintf(out, "  CONTROL \"\", %d, \"%s\", %s | WS_CHILD | WS_VISIBLE%s, %d, %d, %d, %d\n",
                   item.id, style.className, style.style, group, item.x, item.y, item.width,
                   item.height);
    }
  }
  std::fprintf(out, "END\n\n");
}
}  // namespace

int main(int argc, char** argv) {
  std::FILE* out = stdout;
  if (argc == 2) {
    out = std::fopen(argv[1], "w");
    if (out == nullptr) {
      std::perror(argv[1]);
      return 1;
    }
  } else if (argc != 1) {
    std::fputs("usage: dialog_rc [OUTPUT.rc]\n", stderr);
    return 2;
  }
  std::fputs("// Written by tools/dialog_rc from settings/config_dialog_template.cpp.\n", out);
  PrintDialog(out, ConfigDialogTemplate());
  PrintDialog(out, AboutBoxTemplate());
  const bool written = std::ferror(out) == 0;
  if (out != stdout && std::fclose(out) != 0) return 1;
  return written ? 0 : 1;
}
