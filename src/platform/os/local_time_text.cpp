#include "platform/os/local_time_text.h"

#include <cstdio>

namespace platform {
bool ScanLocalTimeText(const char* text, SYSTEMTIME& out) {
  if (text == nullptr) return false;
  int y, mo, d, h, mi, s;
  char tail = 0;
  if (std::sscanf(text, "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) {
    return false;
  }
  if (y < 1601 || y > 30827 || mo < 1 || mo > 12 || d < 1 || d > 31 || h < 0 || h > 23 ||
      mi < 0 || mi > 59 || s < 0 || s > 59) {
    return false;
  }
  out = SYSTEMTIME{static_cast<WORD>(y), static_cast<WORD>(mo), 0, static_cast<WORD>(d),
                   static_cast<WORD>(h), static_cast<WORD>(mi), static_cast<WORD>(s), 0};
  return true;
}
}  // namespace platform
