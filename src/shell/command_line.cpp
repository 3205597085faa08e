#include "shell/command_line.h"

#include <cstdint>

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The first run of digits after the switch letter, read as the host window's number.
// Window ids are 32-bit; a longer number saturates instead of overflowing.
HWND ReadWindowNumber(const char* p) {
  while (*p != '\0' && !IsDigit(*p)) ++p;
  std::uint64_t value = 0;
  for (; IsDigit(*p); ++p) {
    value = value * 10 + static_cast<std::uint64_t>(*p - '0');
    if (value > 0xFFFFFFFFu) value = 0xFFFFFFFFu;
  }
  return platform::WindowFromNumber(static_cast<std::uintptr_t>(value));
}
}  // namespace

SaverMode ParseCommandLine(const char* text, HWND& hostWindow, bool* foundSwitch) {
  hostWindow = 0;
  if (foundSwitch != nullptr) *foundSwitch = false;
  const char* p = text ? text : "";

  // The program name: a quoted one is skipped whole, otherwise up to and past one blank.
  if (*p == '"') {
    ++p;
    while (*p != '\0' && *p != '"') ++p;
    if (*p == '"') ++p;
  } else {
    while (*p != '\0' && *p != ' ') ++p;
    if (*p == ' ') ++p;
  }

  while (*p != '\0' && *p != '/' && *p != '-') ++p;
  if (*p == '\0') return Config;
  if (foundSwitch != nullptr) *foundSwitch = true;

  const char letter = p[1];
  const char* rest = letter != '\0' ? p + 2 : p + 1;
  switch (letter) {
    case 'a': case 'A':
      hostWindow = ReadWindowNumber(rest);
      return ChangePassword;
    case 'c': case 'C':
      hostWindow = ReadWindowNumber(rest);  // 0 when no digit follows
      return Config;
    case 'p': case 'P':
      hostWindow = ReadWindowNumber(rest);
      return Preview;
    case 't': case 'T':
      return Test;
    default:
      return Saver;
  }
}
