// The local-time override on Windows: calendar arithmetic on FILETIME (100 ns units), so a
// pinned time never meets a daylight-saving gap and needs no C library time zone.
#include "platform/os/clock.h"
#include "platform/os/local_time_text.h"

#undef GetLocalTime  // here it means Windows' own

namespace platform {
namespace {
constexpr unsigned long long kTicksPerMs = 10000;

struct Override {
  bool active = false;
  bool frozen = false;
  unsigned long long start = 0;  // FILETIME ticks of the pinned local time
  DWORD startTick = 0;
  unsigned long long frozenMs = 0;
} g_override;
DWORD g_tickOffset = 0;

bool ToTicks(const SYSTEMTIME& t, unsigned long long& out) {
  SYSTEMTIME asked = t;
  asked.wDayOfWeek = 0;
  asked.wMilliseconds = 0;
  FILETIME file{};
  if (!SystemTimeToFileTime(&asked, &file)) return false;  // 31 February and the like
  out = (static_cast<unsigned long long>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
  return true;
}

void FromTicks(unsigned long long ticks, SYSTEMTIME& out) {
  FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  FileTimeToSystemTime(&file, &out);
}
}  // namespace

DWORD TickCount() { return ::timeGetTime() + g_tickOffset; }

bool SetLocalTimeOverride(const SYSTEMTIME& start, bool frozen) {
  unsigned long long ticks = 0;
  if (!ToTicks(start, ticks)) return false;
  g_override = {true, frozen, ticks, TickCount(), 0};
  return true;
}

bool AdvanceLocalTimeOverride(DWORD milliseconds) {
  if (!g_override.active || !g_override.frozen) return false;
  g_override.frozenMs += milliseconds;
  return true;
}

void ClearLocalTimeOverride() { g_override = {}; }

bool ParseLocalTime(const char* text, SYSTEMTIME& out) {
  SYSTEMTIME t{};
  if (!ScanLocalTimeText(text, t)) return false;
  unsigned long long ticks = 0;
  if (!ToTicks(t, ticks)) return false;
  FromTicks(ticks, out);  // fills the day of the week
  return true;
}

void SetTickOffset(DWORD offset) { g_tickOffset = offset; }

void LocalTime(SYSTEMTIME* out) {
  if (out == nullptr) return;
  if (!g_override.active) {
    ::GetLocalTime(out);
    return;
  }
  const unsigned long long elapsed =
      g_override.frozen ? g_override.frozenMs : TickCount() - g_override.startTick;
  FromTicks(g_override.start + elapsed * kTicksPerMs, *out);
}
}  // namespace platform
