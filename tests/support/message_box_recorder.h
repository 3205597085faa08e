// Records the message boxes shown while it lives, instead of showing them.
//
//   MessageBoxRecorder boxes;
//   ... code that may call MessageBoxA ...
//   ASSERT_EQ(boxes.shown().size(), 1u);
//   EXPECT_EQ(boxes.shown()[0].caption, "Warning!");
#pragma once
#include <string>
#include <vector>

#include "platform/os/message_box.h"

struct RecordedMessageBox {
  HWND owner;
  std::string text;     // as passed: code page 1251
  std::string caption;
  UINT type;
};

class MessageBoxRecorder {
 public:
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  const std::vector<RecordedMessageBox>& shown() const { return shown_; }
  void clear() { shown_.clear(); }

 private:
  static int Show(void* user, HWND owner, const char* text, const char* caption, UINT type);
  std::vector<RecordedMessageBox> shown_;
  platform::MessageBoxHook previous_;
};
