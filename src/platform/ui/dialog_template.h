// A dialog template: the dialog's size and its controls, positions in dialog units, as a
// Win32 resource template gives them. The view turns dialog units into pixels from its
// font (a horizontal unit is a quarter of the average character width, a vertical unit an
// eighth of the character height).
#pragma once
#include <cstddef>

enum class DialogItemKind {
  GroupBox,
  Label,          // static text, left-aligned
  CenteredLabel,  // static text, centred
  CheckBox,       // auto check box: toggles itself, then reports BN_CLICKED
  RadioButton,    // auto radio button: marks itself, then reports BN_CLICKED
  Trackbar,       // horizontal; reports WM_HSCROLL
  DropDownList,   // reports CBN_SELENDOK; height is the dropped-down list's
  PushButton,     // reports BN_CLICKED
  DefaultButton,  // push button that Enter presses
  Picture,        // a bitmap resource, `bitmap` below
};

struct DialogItem {
  int id;  // -1 for an item nobody addresses (a picture)
  DialogItemKind kind;
  int x, y, width, height;  // dialog units
  int bitmap = 0;           // Picture: the bitmap resource id
  bool notOnWindows = false;  // left out of the Windows resource (a Linux desktop's setting)
};

struct DialogTemplate {
  int id;  // resource id of the template
  int width, height;  // dialog units
  const DialogItem* items;
  std::size_t count;
};
