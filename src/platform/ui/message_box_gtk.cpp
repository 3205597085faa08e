// The desktop's message box: a modal GTK 3 dialog, or stderr when no display can be opened.
#include <gtk/gtk.h>

#include <cstdio>

#include "platform/os/message_box.h"
#include "platform/ui/dialog_stop_signals.h"
#include "platform/ui/modal_dialog.h"

namespace platform {
namespace {
GtkMessageType MessageTypeFor(UINT type) {
  switch (type & 0xF0u) {
    case MB_ICONERROR: return GTK_MESSAGE_ERROR;
    case MB_ICONWARNING: return GTK_MESSAGE_WARNING;
    case MB_ICONINFORMATION: return GTK_MESSAGE_INFO;
    default: return GTK_MESSAGE_OTHER;
  }
}
}  // namespace

void ShowDesktopMessageBox(HWND, const char* utf8Text, const char* utf8Caption, UINT type) {
  // Without a display, or while a stop signal winds the run down, the text goes to stderr.
  if (DialogStopRequested() || !DesktopDialogsAvailable()) {
    if (*utf8Caption != '\0') std::fprintf(stderr, "%s: ", utf8Caption);
    std::fprintf(stderr, "%s\n", utf8Text);
    return;
  }
  GtkWidget* dialog = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageTypeFor(type),
                                             GTK_BUTTONS_OK, "%s", utf8Text);
  gtk_window_set_title(GTK_WINDOW(dialog), utf8Caption);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  {
    DialogStopScope stop(
        [dialog] { gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT); });
    gtk_dialog_run(GTK_DIALOG(dialog));
  }
  gtk_widget_destroy(dialog);
  while (gtk_events_pending()) gtk_main_iteration();
}
}  // namespace platform
