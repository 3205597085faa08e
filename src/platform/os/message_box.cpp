#include "platform/os/message_box.h"

#include <string>

#include "platform/os/text_encoding.h"

namespace platform {
namespace {
MessageBoxHook g_hook;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  const MessageBoxHook previous = g_hook;
  g_hook = hook;
  return previous;
}
}  // namespace platform

int MessageBoxA(HWND owner, const char* text, const char* caption, UINT type) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = "Error";  // Win32's default caption for a null one
  if (platform::g_hook.show != nullptr) {
    return platform::g_hook.show(platform::g_hook.user, owner, text, caption, type);
  }
  const std::string utf8Text = platform::Cp1251ToUtf8(text);
  const std::string utf8Caption = platform::Cp1251ToUtf8(caption);
  platform::ShowDesktopMessageBox(owner, utf8Text.c_str(), utf8Caption.c_str(), type);
  return IDOK;
}
