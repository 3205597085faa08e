// The GTK 3 view of a dialog template: a fixed layout of real controls at the template's
// positions, dialog units turned into pixels from the dialog font, as Win32 does. Every user
// action becomes the Win32 message a DialogProcedure expects; changes the procedure makes
// are applied with the view's own signals blocked, so they never come back as messages.
#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/os/message_box.h"
#include "platform/os/resources.h"
#include "platform/os/text_encoding.h"
#include "platform/ui/bmp_file_bytes.h"
#include "platform/ui/dialog_stop_signals.h"
#include "platform/ui/modal_dialog.h"
#include "platform/window/native_handles.h"

namespace platform {
namespace {

constexpr const char kDialogCss[] =
    "* { font-family: Sans; font-size: 8pt; }\n"
    "button { padding: 0px 6px; min-height: 0px; min-width: 0px; }\n"
    "combobox button { padding: 0px 4px; min-height: 0px; }\n"
    "combobox box { min-height: 0px; }\n"
    "checkbutton, radiobutton { padding: 0px; min-height: 0px; }\n"
    "check, radio { min-width: 12px; min-height: 12px; margin: 0px 4px 0px 0px; }\n"
    "scale { padding: 0px; min-height: 0px; }\n"
    "scale trough { min-height: 4px; }\n"
    "scale slider { min-width: 10px; min-height: 14px; margin: -6px 0px; }\n"
    "frame > border { border-radius: 3px; }\n";

struct BaseUnits {
  int x = 6;   // pixels per 4 horizontal dialog units
  int y = 13;  // pixels per 8 vertical dialog units
};

int MulDiv(int value, int numerator, int denominator) {
  return static_cast<int>(std::lround(static_cast<double>(value) * numerator / denominator));
}

// The Win32 rule: the average width of the 52 letters and the height of the dialog font.
BaseUnits MeasureBaseUnits(GtkWidget* styled) {
  BaseUnits units;
  PangoLayout* layout = gtk_widget_create_pango_layout(
      styled, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
  int width = 0;
  int height = 0;
  pango_layout_get_pixel_size(layout, &width, &height);
  g_object_unref(layout);
  if (width > 0 && height > 0) {
    units.x = (width / 26 + 1) / 2;
    units.y = height;
  }
  return units;
}

// Bitmap resource `id` scaled to the picture's rectangle; null when there is none.
GdkPixbuf* LoadPicture(int id, int width, int height) {
  HRSRC resource = FindResourceA(0, id, "BITMAP");
  if (resource == nullptr) return nullptr;
  const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(0, resource)));
  const std::string file = BmpFileBytes(bytes, SizeofResource(0, resource));
  if (file.empty()) return nullptr;
  GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type("bmp", nullptr);
  if (loader == nullptr) return nullptr;
  GdkPixbuf* picture = nullptr;
  const bool ok = gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(file.data()),
                                          file.size(), nullptr) &&
                  gdk_pixbuf_loader_close(loader, nullptr);
  if (!ok) gdk_pixbuf_loader_close(loader, nullptr);
  if (ok && gdk_pixbuf_loader_get_pixbuf(loader) != nullptr) {
    picture = gdk_pixbuf_scale_simple(gdk_pixbuf_loader_get_pixbuf(loader), width, height,
                                      GDK_INTERP_BILINEAR);
  }
  g_object_unref(loader);
  return picture;
}

class GtkDialog;
std::map<HWND, GtkDialog*>& OpenDialogs() {
  static std::map<HWND, GtkDialog*> open;
  return open;
}

struct Control {
  int id = 0;
  DialogItemKind kind = DialogItemKind::Label;
  GtkWidget* widget = nullptr;  // what is placed, enabled and shown
  GtkWidget* label = nullptr;   // where the text goes (a frame's or a button's own)
  DialogRect rect;
  std::string text;  // as set, code page 1251
  std::vector<std::intptr_t> itemData;
  class GtkDialog* owner = nullptr;
};

class GtkDialog : public DialogControls {
 public:
  GtkDialog(const DialogTemplate& t, HWND owner, DialogProcedure& procedure)
      : template_(t), owner_(owner), procedure_(procedure) {}
  ~GtkDialog() override {
    OpenDialogs().erase(handle_);
    if (window_ != nullptr) gtk_widget_destroy(window_);
    if (loop_ != nullptr) g_main_loop_unref(loop_);
  }

  int Run();

  // DialogControls
  HWND Handle() const override { return handle_; }
  void SetTitle(const std::string& text) override {
    gtk_window_set_title(GTK_WINDOW(window_), Cp1251ToUtf8(text).c_str());
  }
  void EndDialog(int result) override {
    result_ = result;
    ended_ = true;
    if (loop_ != nullptr) g_main_loop_quit(loop_);
  }
  DialogRect DialogSize() const override { return DialogRect{0, 0, width_, height_}; }
  void ResizeDialog(int width, int height) override {
    width_ = width;
    height_ = height;
    gtk_widget_set_size_request(fixed_, width, height);
    gtk_window_resize(GTK_WINDOW(window_), width, height);
  }
  void SetText(int id, const std::string& text) override;
  std::string GetText(int id) const override {
    const Control* c = Find(id);
    return c != nullptr ? c->text : std::string();
  }
  void Enable(int id, bool enabled) override {
    if (Control* c = Find(id)) gtk_widget_set_sensitive(c->widget, enabled);
  }
  bool IsEnabled(int id) const override {
    const Control* c = Find(id);
    return c != nullptr && gtk_widget_get_sensitive(c->widget);
  }
  void Show(int id, bool shown) override {
    if (Control* c = Find(id)) gtk_widget_set_visible(c->widget, shown);
  }
  DialogRect GetRect(int id) const override {
    const Control* c = Find(id);
    return c != nullptr ? c->rect : DialogRect{};
  }
  void Move(int id, const DialogRect& rect) override {
    Control* c = Find(id);
    if (c == nullptr) return;
    c->rect = rect;
    gtk_fixed_move(GTK_FIXED(fixed_), c->widget, rect.x, rect.y);
    gtk_widget_set_size_request(c->widget, rect.width, rect.height);
  }
  void SetCheck(int id, bool checked) override;
  bool GetCheck(int id) const override {
    const Control* c = Find(id);
    return c != nullptr && GTK_IS_TOGGLE_BUTTON(c->widget) &&
           gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->widget));
  }
  void SetTrackbarRange(int id, int minimum, int maximum) override {
    GtkAdjustment* a = Adjustment(id);
    if (a == nullptr) return;
    Quiet quiet(*this);
    const double value = std::clamp(gtk_adjustment_get_value(a), double(minimum), double(maximum));
    gtk_adjustment_configure(a, value, minimum, maximum, 1, gtk_adjustment_get_page_increment(a), 0);
  }
  void SetTrackbarPageSize(int id, int page) override {
    if (GtkAdjustment* a = Adjustment(id)) gtk_adjustment_set_page_increment(a, page);
  }
  void SetTrackbarPos(int id, int position) override {
    GtkAdjustment* a = Adjustment(id);
    if (a == nullptr) return;
    Quiet quiet(*this);
    gtk_adjustment_set_value(a, position);  // clamps to the range
  }
  int GetTrackbarPos(int id) const override {
    const Control* c = Find(id);
    if (c == nullptr || !GTK_IS_RANGE(c->widget)) return 0;
    return static_cast<int>(std::lround(gtk_range_get_value(GTK_RANGE(c->widget))));
  }
  void ComboReset(int id) override {
    Control* c = Combo(id);
    if (c == nullptr) return;
    Quiet quiet(*this);
    gtk_combo_box_text_remove_all(GTK_COMBO_BOX_TEXT(c->widget));
    c->itemData.clear();
  }
  int ComboAddString(int id, const std::string& text) override {
    Control* c = Combo(id);
    if (c == nullptr) return -1;
    Quiet quiet(*this);
    gtk_combo_box_text_append_text(GTK_COMBO_BOX_TEXT(c->widget), Cp1251ToUtf8(text).c_str());
    c->itemData.push_back(0);
    return static_cast<int>(c->itemData.size()) - 1;
  }
  void ComboSetItemData(int id, int index, std::intptr_t data) override {
    Control* c = Combo(id);
    if (c != nullptr && index >= 0 && index < static_cast<int>(c->itemData.size())) {
      c->itemData[static_cast<std::size_t>(index)] = data;
    }
  }
  std::intptr_t ComboGetItemData(int id, int index) const override {
    const Control* c = Find(id);
    if (c == nullptr || index < 0 || index >= static_cast<int>(c->itemData.size())) return -1;
    return c->itemData[static_cast<std::size_t>(index)];
  }
  void ComboSetCurSel(int id, int index) override {
    Control* c = Combo(id);
    if (c == nullptr) return;
    Quiet quiet(*this);
    const bool valid = index >= 0 && index < static_cast<int>(c->itemData.size());
    gtk_combo_box_set_active(GTK_COMBO_BOX(c->widget), valid ? index : -1);
  }
  int ComboGetCurSel(int id) const override {
    const Control* c = Find(id);
    if (c == nullptr || !GTK_IS_COMBO_BOX(c->widget)) return -1;
    return gtk_combo_box_get_active(GTK_COMBO_BOX(c->widget));
  }
  int ComboCount(int id) const override {
    const Control* c = Find(id);
    return c != nullptr ? static_cast<int>(c->itemData.size()) : 0;
  }

 private:
  // While alive, changes made by the procedure emit no messages.
  struct Quiet {
    explicit Quiet(GtkDialog& d) : dialog(d) { ++dialog.quiet_; }
    ~Quiet() { --dialog.quiet_; }
    GtkDialog& dialog;
  };

  Control* Find(int id) {
    auto it = controls_.find(id);
    return it != controls_.end() ? it->second.get() : nullptr;
  }
  const Control* Find(int id) const {
    auto it = controls_.find(id);
    return it != controls_.end() ? it->second.get() : nullptr;
  }
  Control* Combo(int id) {
    Control* c = Find(id);
    return (c != nullptr && GTK_IS_COMBO_BOX_TEXT(c->widget)) ? c : nullptr;
  }
  GtkAdjustment* Adjustment(int id) {
    Control* c = Find(id);
    return (c != nullptr && GTK_IS_RANGE(c->widget)) ? gtk_range_get_adjustment(GTK_RANGE(c->widget))
                                                     : nullptr;
  }

  void Send(UINT message, WPARAM wParam, LPARAM lParam) {
    if (quiet_ == 0 && !ended_) procedure_.OnMessage(*this, message, wParam, lParam);
  }
  void Command(int id, UINT code) { Send(WM_COMMAND, MakeWParam(static_cast<UINT>(id), code), 0); }

  void Build();
  void AddItem(const DialogItem& item);
  void SetTransientFor();

  static void OnClicked(GtkButton*, gpointer data) {
    auto* c = static_cast<Control*>(data);
    c->owner->Command(c->id, BN_CLICKED);
  }
  static void OnToggled(GtkToggleButton* button, gpointer data) {
    auto* c = static_cast<Control*>(data);
    // A radio reports the click on itself, not the neighbour it cleared.
    if (c->kind == DialogItemKind::RadioButton && !gtk_toggle_button_get_active(button)) return;
    c->owner->Command(c->id, BN_CLICKED);
  }
  static void OnComboChanged(GtkComboBox*, gpointer data) {
    auto* c = static_cast<Control*>(data);
    c->owner->Command(c->id, CBN_SELENDOK);
  }
  static gboolean OnChangeValue(GtkRange* range, GtkScrollType scroll, gdouble value,
                                gpointer data) {
    auto* c = static_cast<Control*>(data);
    GtkAdjustment* a = gtk_range_get_adjustment(range);
    const double clamped =
        std::clamp(std::round(value), gtk_adjustment_get_lower(a), gtk_adjustment_get_upper(a));
    UINT code = TB_THUMBTRACK;
    switch (scroll) {
      case GTK_SCROLL_STEP_BACKWARD: case GTK_SCROLL_STEP_LEFT: case GTK_SCROLL_STEP_UP:
        code = TB_LINEUP; break;
      case GTK_SCROLL_STEP_FORWARD: case GTK_SCROLL_STEP_RIGHT: case GTK_SCROLL_STEP_DOWN:
        code = TB_LINEDOWN; break;
      case GTK_SCROLL_PAGE_BACKWARD: case GTK_SCROLL_PAGE_LEFT: case GTK_SCROLL_PAGE_UP:
        code = TB_PAGEUP; break;
      case GTK_SCROLL_PAGE_FORWARD: case GTK_SCROLL_PAGE_RIGHT: case GTK_SCROLL_PAGE_DOWN:
        code = TB_PAGEDOWN; break;
      case GTK_SCROLL_START: code = TB_TOP; break;
      case GTK_SCROLL_END: code = TB_BOTTOM; break;
      default: code = TB_THUMBTRACK; break;
    }
    if (clamped == gtk_adjustment_get_value(a) && code == TB_THUMBTRACK) return TRUE;
    {
      Quiet quiet(*c->owner);
      gtk_adjustment_set_value(a, clamped);
    }
    c->owner->Send(WM_HSCROLL, MakeWParam(code, 0), c->id);
    return TRUE;
  }
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<GtkDialog*>(data)->Command(IDCANCEL, BN_CLICKED);
    return TRUE;  // the procedure decides; the window is destroyed with the dialog
  }
  // The dialog manager's keys: Escape cancels, Return presses the default button (a focused
  // push button presses itself), Tab and Shift+Tab walk the controls in template order.
  static gboolean OnKey(GtkWidget*, GdkEventKey* event, gpointer data) {
    auto* d = static_cast<GtkDialog*>(data);
    const bool plain = (event->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK)) == 0;
    switch (event->keyval) {
      case GDK_KEY_Escape:
        d->Command(IDCANCEL, BN_CLICKED);
        return TRUE;
      case GDK_KEY_Return: case GDK_KEY_KP_Enter: case GDK_KEY_ISO_Enter:
        return plain && d->PressDefault();
      case GDK_KEY_Tab: case GDK_KEY_KP_Tab:
        if (!plain) return FALSE;
        d->MoveFocus((event->state & GDK_SHIFT_MASK) != 0 ? -1 : 1);
        return TRUE;
      case GDK_KEY_ISO_Left_Tab:
        if (!plain) return FALSE;
        d->MoveFocus(-1);
        return TRUE;
      default:
        return FALSE;
    }
  }

  bool TakesFocus(const Control* c) const;
  std::vector<Control*> TabStops();
  Control* FocusedControl();
  Control* NextStop(const DialogItem* after);
  bool PressDefault();
  int RadioRunStart(const Control* c) const;
  void MoveFocus(int step);
  void FocusFirst();

  const DialogTemplate& template_;
  HWND owner_;
  DialogProcedure& procedure_;
  GtkWidget* window_ = nullptr;
  GtkWidget* fixed_ = nullptr;
  GtkWidget* radioNone_ = nullptr;  // hidden member of the radio group, so both can be clear
  GSList* radioGroup_ = nullptr;
  std::map<int, std::unique_ptr<Control>> controls_;
  std::vector<std::unique_ptr<Control>> anonymous_;
  BaseUnits units_;
  HWND handle_ = 0;
  int width_ = 0, height_ = 0;
  GMainLoop* loop_ = nullptr;
  int quiet_ = 0;
  bool ended_ = false;
  int result_ = -1;
};

// A Win32 caption's '&' marks the next letter as the mnemonic ("&&" is a plain '&'); GTK
// marks it with '_', so a plain '_' is doubled.
std::string MnemonicText(const std::string& utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '&') {
      if (i + 1 < utf8.size() && utf8[i + 1] == '&') {
        out += '&';
        ++i;
      } else if (i + 1 < utf8.size()) {
        out += '_';
      }
    } else if (utf8[i] == '_') {
      out += "__";
    } else {
      out += utf8[i];
    }
  }
  return out;
}

void GtkDialog::SetText(int id, const std::string& text) {
  Control* c = Find(id);
  if (c == nullptr) return;
  c->text = text;
  const std::string utf8 = Cp1251ToUtf8(text);
  // A label's or group box's mnemonic moves to the control after it, as in Win32.
  auto mnemonicLabel = [&](GtkWidget* label) {
    gtk_label_set_text_with_mnemonic(GTK_LABEL(label), MnemonicText(utf8).c_str());
    const DialogItem* item = nullptr;
    for (std::size_t i = 0; i < template_.count; ++i) {
      if (template_.items[i].id == id) item = &template_.items[i];
    }
    Control* next = item != nullptr ? NextStop(item) : nullptr;
    gtk_label_set_mnemonic_widget(GTK_LABEL(label), next != nullptr ? next->widget : nullptr);
  };
  if (GTK_IS_FRAME(c->widget)) {
    GtkWidget* label = gtk_frame_get_label_widget(GTK_FRAME(c->widget));
    if (label == nullptr) {
      label = gtk_label_new(nullptr);
      gtk_frame_set_label_widget(GTK_FRAME(c->widget), label);
      gtk_widget_show(label);
    }
    mnemonicLabel(label);
  } else if (GTK_IS_LABEL(c->widget)) {
    if (c->kind == DialogItemKind::Label || c->kind == DialogItemKind::CenteredLabel) {
      mnemonicLabel(c->widget);
    } else {
      gtk_label_set_text(GTK_LABEL(c->widget), utf8.c_str());
    }
  } else if (GTK_IS_BUTTON(c->widget)) {
    gtk_button_set_label(GTK_BUTTON(c->widget), MnemonicText(utf8).c_str());
    gtk_button_set_use_underline(GTK_BUTTON(c->widget), TRUE);
  }
}

bool GtkDialog::TakesFocus(const Control* c) const {
  if (c == nullptr || c->widget == nullptr) return false;
  switch (c->kind) {
    case DialogItemKind::CheckBox: case DialogItemKind::RadioButton:
    case DialogItemKind::Trackbar: case DialogItemKind::DropDownList:
    case DialogItemKind::PushButton: case DialogItemKind::DefaultButton:
      return gtk_widget_get_visible(c->widget) && gtk_widget_is_sensitive(c->widget);
    default:
      return false;
  }
}

// The tab stops in template order. A run of radio buttons is one stop, its marked button
// (else its first usable one), as a Win32 group of radios is.
std::vector<Control*> GtkDialog::TabStops() {
  std::vector<Control*> stops;
  for (std::size_t i = 0; i < template_.count; ++i) {
    const DialogItem& item = template_.items[i];
    if (item.kind == DialogItemKind::RadioButton) {
      if (i > 0 && template_.items[i - 1].kind == DialogItemKind::RadioButton) continue;
      Control* chosen = nullptr;
      for (std::size_t j = i; j < template_.count &&
                              template_.items[j].kind == DialogItemKind::RadioButton; ++j) {
        Control* r = Find(template_.items[j].id);
        if (!TakesFocus(r)) continue;
        if (chosen == nullptr || GetCheck(r->id)) chosen = r;
        if (GetCheck(r->id)) break;
      }
      if (chosen != nullptr) stops.push_back(chosen);
      continue;
    }
    Control* c = item.id >= 0 ? Find(item.id) : nullptr;
    if (TakesFocus(c)) stops.push_back(c);
  }
  return stops;
}

// The control holding the keyboard focus (a drop-down list's focus sits in its inner button).
Control* GtkDialog::FocusedControl() {
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window_));
  if (focus == nullptr) return nullptr;
  for (auto& [id, c] : controls_) {
    if (focus == c->widget || gtk_widget_is_ancestor(focus, c->widget)) return c.get();
  }
  return nullptr;
}

// The first control after `after` in template order that can take the focus.
Control* GtkDialog::NextStop(const DialogItem* after) {
  const DialogItem* end = template_.items + template_.count;
  for (const DialogItem* item = after + 1; item < end; ++item) {
    Control* c = item->id >= 0 ? Find(item->id) : nullptr;
    if (c != nullptr && c->kind != DialogItemKind::GroupBox && c->kind != DialogItemKind::Label &&
        c->kind != DialogItemKind::CenteredLabel) {
      return c;
    }
  }
  return nullptr;
}

bool GtkDialog::PressDefault() {
  const Control* focused = FocusedControl();
  if (focused != nullptr && (focused->kind == DialogItemKind::PushButton ||
                             focused->kind == DialogItemKind::DefaultButton)) {
    Command(focused->id, BN_CLICKED);  // a focused push button is the default while it has focus
    return true;
  }
  for (std::size_t i = 0; i < template_.count; ++i) {
    const DialogItem& item = template_.items[i];
    if (item.kind != DialogItemKind::DefaultButton) continue;
    const Control* c = Find(item.id);
    if (c != nullptr && gtk_widget_is_sensitive(c->widget)) Command(item.id, BN_CLICKED);
    return true;
  }
  return true;
}

// The template index where the run of radio buttons holding `c` starts; -1 for others.
int GtkDialog::RadioRunStart(const Control* c) const {
  if (c->kind != DialogItemKind::RadioButton) return -1;
  std::size_t i = 0;
  while (i < template_.count && template_.items[i].id != c->id) ++i;
  while (i > 0 && template_.items[i - 1].kind == DialogItemKind::RadioButton) --i;
  return static_cast<int>(i);
}

void GtkDialog::MoveFocus(int step) {
  const std::vector<Control*> stops = TabStops();
  if (stops.empty()) return;
  const Control* focused = FocusedControl();
  int at = -1;
  for (std::size_t i = 0; i < stops.size(); ++i) {
    const bool sameRadioRun = focused != nullptr && focused->kind == DialogItemKind::RadioButton &&
                              RadioRunStart(stops[i]) == RadioRunStart(focused);
    if (stops[i] == focused || sameRadioRun) at = static_cast<int>(i);
  }
  const int count = static_cast<int>(stops.size());
  const int next = at < 0 ? (step > 0 ? 0 : count - 1) : ((at + step) % count + count) % count;
  gtk_widget_grab_focus(stops[static_cast<std::size_t>(next)]->widget);
}

void GtkDialog::FocusFirst() {
  const std::vector<Control*> stops = TabStops();
  if (!stops.empty()) gtk_widget_grab_focus(stops.front()->widget);
}

void GtkDialog::SetCheck(int id, bool checked) {
  Control* c = Find(id);
  if (c == nullptr || !GTK_IS_TOGGLE_BUTTON(c->widget)) return;
  Quiet quiet(*this);
  GtkToggleButton* button = GTK_TOGGLE_BUTTON(c->widget);
  if (checked) {
    gtk_toggle_button_set_active(button, TRUE);
  } else if (c->kind == DialogItemKind::RadioButton) {
    // A radio is cleared by marking another member of its group.
    if (gtk_toggle_button_get_active(button)) {
      gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(radioNone_), TRUE);
    }
  } else {
    gtk_toggle_button_set_active(button, FALSE);
  }
}

void GtkDialog::AddItem(const DialogItem& item) {
  auto control = std::make_unique<Control>();
  Control* c = control.get();
  c->id = item.id;
  c->kind = item.kind;
  c->owner = this;
  c->rect = DialogRect{MulDiv(item.x, units_.x, 4), MulDiv(item.y, units_.y, 8),
                       MulDiv(item.width, units_.x, 4), MulDiv(item.height, units_.y, 8)};
  GtkWidget* w = nullptr;
  switch (item.kind) {
    case DialogItemKind::GroupBox:
      w = gtk_frame_new(nullptr);
      break;
    case DialogItemKind::Label:
    case DialogItemKind::CenteredLabel:
      w = gtk_label_new(nullptr);
      gtk_label_set_xalign(GTK_LABEL(w), item.kind == DialogItemKind::Label ? 0.0f : 0.5f);
      gtk_label_set_yalign(GTK_LABEL(w), 0.0f);
      // Win32 clips static text at its rectangle; never spill over the neighbours.
      gtk_label_set_ellipsize(GTK_LABEL(w), PANGO_ELLIPSIZE_END);
      break;
    case DialogItemKind::CheckBox:
      w = gtk_check_button_new_with_label("");
      g_signal_connect(w, "toggled", G_CALLBACK(OnToggled), c);
      break;
    case DialogItemKind::RadioButton:
      w = gtk_radio_button_new_with_label(radioGroup_, "");
      radioGroup_ = gtk_radio_button_get_group(GTK_RADIO_BUTTON(w));
      g_signal_connect(w, "toggled", G_CALLBACK(OnToggled), c);
      break;
    case DialogItemKind::Trackbar: {
      GtkAdjustment* a = gtk_adjustment_new(0, 0, 100, 1, 10, 0);
      w = gtk_scale_new(GTK_ORIENTATION_HORIZONTAL, a);
      gtk_scale_set_draw_value(GTK_SCALE(w), FALSE);
      gtk_scale_set_digits(GTK_SCALE(w), 0);
      g_signal_connect(w, "change-value", G_CALLBACK(OnChangeValue), c);
      break;
    }
    case DialogItemKind::DropDownList:
      w = gtk_combo_box_text_new();
      c->rect.height = MulDiv(12, units_.y, 8);  // the closed list's own height
      g_signal_connect(w, "changed", G_CALLBACK(OnComboChanged), c);
      break;
    case DialogItemKind::PushButton:
    case DialogItemKind::DefaultButton:
      w = gtk_button_new_with_label("");
      g_signal_connect(w, "clicked", G_CALLBACK(OnClicked), c);
      if (item.kind == DialogItemKind::DefaultButton) gtk_widget_set_can_default(w, TRUE);
      break;
    case DialogItemKind::Picture: {
      GdkPixbuf* picture = LoadPicture(item.bitmap, c->rect.width, c->rect.height);
      if (picture == nullptr) return;  // no picture in this build: the space stays empty
      w = gtk_image_new_from_pixbuf(picture);
      g_object_unref(picture);
      break;
    }
  }
  c->widget = w;
  gtk_widget_set_size_request(w, c->rect.width, c->rect.height);
  gtk_fixed_put(GTK_FIXED(fixed_), w, c->rect.x, c->rect.y);
  gtk_widget_show(w);
  if (item.kind == DialogItemKind::DefaultButton) gtk_window_set_default(GTK_WINDOW(window_), w);
  if (item.id >= 0) {
    controls_[item.id] = std::move(control);
  } else {
    anonymous_.push_back(std::move(control));
  }
}

void GtkDialog::Build() {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_DIALOG);
  gtk_window_set_resizable(GTK_WINDOW(window_), FALSE);
  gtk_window_set_modal(GTK_WINDOW(window_), TRUE);
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDelete), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(OnKey), this);

  GtkCssProvider* css = gtk_css_provider_new();
  gtk_css_provider_load_from_data(css, kDialogCss, -1, nullptr);
  gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(window_),
                                            GTK_STYLE_PROVIDER(css),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(css);

  fixed_ = gtk_fixed_new();
  gtk_container_add(GTK_CONTAINER(window_), fixed_);
  units_ = MeasureBaseUnits(fixed_);
  width_ = MulDiv(template_.width, units_.x, 4);
  height_ = MulDiv(template_.height, units_.y, 8);
  gtk_widget_set_size_request(fixed_, width_, height_);
  gtk_widget_show(fixed_);

  for (std::size_t i = 0; i < template_.count; ++i) AddItem(template_.items[i]);
  if (radioGroup_ != nullptr) {
    radioNone_ = gtk_radio_button_new(radioGroup_);  // never shown
    gtk_fixed_put(GTK_FIXED(fixed_), radioNone_, 0, 0);
  }
  gtk_widget_realize(window_);
  handle_ = GDK_IS_X11_WINDOW(gtk_widget_get_window(window_))
                ? static_cast<HWND>(gdk_x11_window_get_xid(gtk_widget_get_window(window_)))
                : reinterpret_cast<HWND>(this);
  OpenDialogs()[handle_] = this;
  SetTransientFor();
}

void GtkDialog::SetTransientFor() {
  if (owner_ == 0) {
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
    return;
  }
  auto own = OpenDialogs().find(owner_);
  if (own != OpenDialogs().end()) {
    gtk_window_set_transient_for(GTK_WINDOW(window_), GTK_WINDOW(own->second->window_));
    gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER_ON_PARENT);
    return;
  }
  gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  GdkDisplay* display = gtk_widget_get_display(window_);
  const std::uintptr_t parent = window::ToolkitParentId(owner_);
  if (!GDK_IS_X11_DISPLAY(display) || parent == 0) return;
  // A host's window (the owner from the command line) may be gone already.
  gdk_x11_display_error_trap_push(display);
  GdkWindow* foreign = gdk_x11_window_foreign_new_for_display(display, static_cast<::Window>(parent));
  if (foreign != nullptr) {
    gdk_window_set_transient_for(gtk_widget_get_window(window_), foreign);
    g_object_unref(foreign);
  }
  gdk_x11_display_error_trap_pop_ignored(display);
}

int GtkDialog::Run() {
  WatchDialogStopSignals();
  // After a stop signal nothing new opens: the run is winding down.
  if (DialogStopRequested()) return IDCANCEL;
  Build();
  Send(WM_INITDIALOG, 0, 0);
  if (ended_) return result_;
  FocusFirst();
  gtk_widget_show(window_);
  loop_ = g_main_loop_new(nullptr, FALSE);
  // A stop signal is the user's Cancel; a procedure that ignores it is ended all the same.
  DialogStopScope stop([this] {
    Command(IDCANCEL, BN_CLICKED);
    if (!ended_) EndDialog(IDCANCEL);
  });
  g_main_loop_run(loop_);
  gtk_widget_hide(window_);
  while (gtk_events_pending()) gtk_main_iteration();
  return result_;
}

class GtkDialogRunner : public DialogRunner {
 public:
  int RunModal(const DialogTemplate& dialogTemplate, HWND owner,
               DialogProcedure& procedure) override {
    if (!DesktopDialogsAvailable()) return -1;
    GtkDialog dialog(dialogTemplate, owner, procedure);
    return dialog.Run();
  }
};
}  // namespace

bool DesktopDialogsAvailable() {
  static const bool available = [] {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
      return false;
    }
    if (gtk_init_check(nullptr, nullptr) == FALSE) return false;
    // GDK's own handler ends the process silently (or with a paragraph); ours says why.
    if (GDK_IS_X11_DISPLAY(gdk_display_get_default())) window::EndProcessWhenToolkitDisplayGoes();
    return true;
  }();
  return available;
}

DialogRunner& DesktopDialogRunner() {
  static GtkDialogRunner runner;
  return runner;
}
}  // namespace platform
