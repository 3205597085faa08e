// Captions with a Win32 '&' become mnemonics of the GTK view: Alt+letter presses a button
// or a check box, a label's letter goes to the control after it, "&&" is a plain '&' and a
// '_' stays a '_'. Needs an X display; gfx_window.test.sh runs it under Xvfb.
#include <gtk/gtk.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "platform/ui/modal_dialog.h"

namespace {

using K = DialogItemKind;
constexpr int kName = 10, kCheck = 11, kGo = 12, kPlain = 13;
constexpr DialogItem kItems[] = {
    {kName, K::Label, 8, 8, 60, 8},
    {kCheck, K::CheckBox, 70, 8, 80, 10},
    {kPlain, K::Label, 8, 24, 140, 8},
    {kGo, K::PushButton, 8, 40, 50, 14},
    {1, K::DefaultButton, 100, 40, 50, 14},
};
constexpr DialogTemplate kTemplate{1, 160, 60, kItems, std::size(kItems)};

GtkWindow* DialogWindow() {
  GList* all = gtk_window_list_toplevels();
  GtkWindow* found = nullptr;
  for (GList* w = all; w != nullptr; w = w->next) {
    const char* title = gtk_window_get_title(GTK_WINDOW(w->data));
    if (title != nullptr && std::string(title) == "Mnemonics") found = GTK_WINDOW(w->data);
  }
  g_list_free(all);
  return found;
}

// The label text GTK shows for a control, found by its caption's letters.
std::string ShownText(GtkWindow* window, const char* startsWith) {
  std::vector<GtkWidget*> stack{GTK_WIDGET(window)};
  while (!stack.empty()) {
    GtkWidget* w = stack.back();
    stack.pop_back();
    if (GTK_IS_LABEL(w)) {
      const std::string text = gtk_label_get_text(GTK_LABEL(w));
      if (text.rfind(startsWith, 0) == 0) return text;
    }
    if (GTK_IS_CONTAINER(w)) {
      GList* children = gtk_container_get_children(GTK_CONTAINER(w));
      for (GList* c = children; c != nullptr; c = c->next) stack.push_back(GTK_WIDGET(c->data));
      g_list_free(children);
    }
  }
  return {};
}

struct Keys : DialogProcedure {
  std::vector<int> commands;
  DialogControls* dialog = nullptr;
  std::string plainShown;
  bool unknownLetterTaken = true;
  int ticks = 0;
  std::size_t pressed = 0;

  LRESULT OnMessage(DialogControls& d, UINT message, WPARAM wParam, LPARAM) override {
    if (message == WM_INITDIALOG) {
      dialog = &d;
      d.SetTitle("Mnemonics");
      d.SetText(kName, "&Name:");
      d.SetText(kCheck, "Chec&k");
      d.SetText(kGo, "&Go");
      d.SetText(kPlain, "Fish && Chips_2");
      d.SetText(1, "OK");
      g_timeout_add(50, &Keys::Press, this);
    } else if (message == WM_COMMAND) {
      commands.push_back(static_cast<int>(LowWord(wParam)));
      if (LowWord(wParam) == 1) d.EndDialog(1);
    }
    return 0;
  }

  // One letter at a time: GTK presses a button on a short timer, and a button still being
  // pressed ignores another press. 30 s at most in all.
  static gboolean Press(gpointer data) {
    auto* self = static_cast<Keys*>(data);
    static constexpr guint kLetters[] = {GDK_KEY_g,   // the button
                                         GDK_KEY_n,   // the label: the check box after it
                                         GDK_KEY_k};  // the check box itself
    GtkWindow* window = DialogWindow();
    if (++self->ticks > 600) {
      self->dialog->EndDialog(-2);
      return G_SOURCE_REMOVE;
    }
    // Mnemonics answer only on the screen.
    if (window == nullptr || !gtk_widget_get_mapped(GTK_WIDGET(window))) return G_SOURCE_CONTINUE;
    const std::size_t done = self->commands.size();
    if (done < std::size(kLetters)) {
      if (self->pressed == done) {
        gtk_window_mnemonic_activate(window, kLetters[done], GDK_MOD1_MASK);
        ++self->pressed;
      }
      return G_SOURCE_CONTINUE;
    }
    self->unknownLetterTaken = gtk_window_mnemonic_activate(window, GDK_KEY_z, GDK_MOD1_MASK);
    self->plainShown = ShownText(window, "Fish");
    self->dialog->EndDialog(1);
    return G_SOURCE_REMOVE;
  }
};

TEST(DialogMnemonics, an_ampersand_in_a_caption_is_an_alt_letter) {
  const char* display = std::getenv("DISPLAY");
  if (!display || !*display) GTEST_SKIP() << "needs an X display (gfx_window.test.sh runs this under Xvfb)";
  ASSERT_TRUE(platform::DesktopDialogsAvailable());
  Keys keys;
  EXPECT_EQ(platform::DesktopDialogRunner().RunModal(kTemplate, 0, keys), 1);
  EXPECT_EQ(keys.commands, (std::vector<int>{kGo, kCheck, kCheck}));
  EXPECT_FALSE(keys.unknownLetterTaken);
  EXPECT_EQ(keys.plainShown, "Fish & Chips_2");
}

}  // namespace
