#include "platform/ui/window_title_lookup.h"

#include <string>

#include "platform/win32/win32_sdk.h"

namespace platform {
// Titles are Unicode on Windows: the UTF-8 text is compared as UTF-16, so the code page the
// title was set in does not matter.
HWND FindTopLevelWindowByTitle(const char* utf8Title) {
  if (utf8Title == nullptr) return nullptr;
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8Title, -1, nullptr, 0);
  if (length <= 0) return nullptr;
  std::wstring title(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8Title, -1, title.data(), length);
  return FindWindowW(nullptr, title.c_str());
}
}  // namespace platform
