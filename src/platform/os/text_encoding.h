// The system's texts are in code page 1251 (its "ANSI" code page); the desktop speaks UTF-8.
#pragma once
#include <string>
#include <string_view>

namespace platform {
// Every byte maps to one character; bytes without a character in 1251 become U+FFFD.
std::string Cp1251ToUtf8(std::string_view text);
}
