#include "support/message_box_recorder.h"

MessageBoxRecorder::MessageBoxRecorder()
    : previous_(platform::SetMessageBoxHook({&MessageBoxRecorder::Show, this})) {}

MessageBoxRecorder::~MessageBoxRecorder() { platform::SetMessageBoxHook(previous_); }

int MessageBoxRecorder::Show(void* user, HWND owner, const char* text, const char* caption,
                             UINT type) {
  static_cast<MessageBoxRecorder*>(user)->shown_.push_back({owner, text, caption, type});
  return IDOK;
}
