#include "platform/window/window.h"

namespace platform {
// Windows gives a host's window no way to hand its messages to another process's procedure,
// so the saver takes the window into use as Windows savers do: a child of the class,
// covering the host's client area, that follows nothing but what the class procedure does.
HWND AttachHostWindow(HWND host, const char* className) {
  if (host == nullptr || !IsWindow(host)) return nullptr;
  WNDCLASSA known{};
  if (!GetClassInfoA(GetModuleHandleA(nullptr), className, &known)) return nullptr;
  RECT area{};
  GetClientRect(host, &area);
  return CreateWindowExA(0, className, "", WS_CHILD | WS_VISIBLE, 0, 0, area.right - area.left,
                         area.bottom - area.top, host, nullptr, GetModuleHandleA(nullptr), nullptr);
}
}  // namespace platform
