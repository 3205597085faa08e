// The clock's Windows source: winmm's timeGetTime for the tick, and calendar arithmetic on
// FILETIME (100 ns units since 1601), so a pinned time never meets a daylight-saving gap and
// needs no C library time zone.
#include "platform/os/clock_source.h"

#undef GetLocalTime  // here it means Windows' own

namespace platform {
namespace {
constexpr std::int64_t kTicksPerSecond = 10000000;
constexpr std::int64_t kTicksPerMs = 10000;
constexpr std::int64_t kSecondsFrom1601To1970 = 11644473600;
}  // namespace

DWORD RawTickCount() { return ::timeGetTime(); }

bool CalendarSeconds(const SYSTEMTIME& t, std::int64_t& out) {
  SYSTEMTIME asked = t;
  asked.wDayOfWeek = 0;
  asked.wMilliseconds = 0;
  FILETIME file{};
  if (!SystemTimeToFileTime(&asked, &file)) return false;  // 31 February and the like
  const auto ticks = static_cast<std::int64_t>(
      (static_cast<unsigned long long>(file.dwHighDateTime) << 32) | file.dwLowDateTime);
  out = ticks / kTicksPerSecond - kSecondsFrom1601To1970;
  return true;
}

void CalendarTime(std::int64_t seconds, bool zoned, WORD milliseconds, SYSTEMTIME& out) {
  const auto ticks = static_cast<unsigned long long>(
      (seconds + kSecondsFrom1601To1970) * kTicksPerSecond + milliseconds * kTicksPerMs);
  FILETIME file{static_cast<DWORD>(ticks & 0xFFFFFFFFu), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME calendar{};
  FileTimeToSystemTime(&file, &calendar);
  if (!zoned || !SystemTimeToTzSpecificLocalTime(nullptr, &calendar, &out)) out = calendar;
}

void WallLocalTime(SYSTEMTIME& out) { ::GetLocalTime(&out); }
}  // namespace platform
