// The clock's Linux source: CLOCK_MONOTONIC for the tick, the C library's calendar (UTC
// arithmetic, so a pinned local time never meets a daylight-saving gap) and local zone.
#include "platform/os/clock.h"

#include <ctime>
#include <thread>

#include "platform/os/clock_source.h"

namespace platform {
namespace {
void FromTm(const std::tm& tm, WORD ms, SYSTEMTIME& out) {
  out.wYear = static_cast<WORD>(tm.tm_year + 1900);
  out.wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out.wDay = static_cast<WORD>(tm.tm_mday);
  out.wHour = static_cast<WORD>(tm.tm_hour);
  out.wMinute = static_cast<WORD>(tm.tm_min);
  out.wSecond = static_cast<WORD>(tm.tm_sec);
  out.wMilliseconds = ms;
}
}  // namespace

DWORD RawTickCount() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  const std::uint64_t ms = static_cast<std::uint64_t>(ts.tv_sec) * 1000u +
                           static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
  return static_cast<DWORD>(ms);
}

bool CalendarSeconds(const SYSTEMTIME& t, std::int64_t& out) {
  std::tm tm{};
  tm.tm_year = t.wYear - 1900;
  tm.tm_mon = t.wMonth - 1;
  tm.tm_mday = t.wDay;
  tm.tm_hour = t.wHour;
  tm.tm_min = t.wMinute;
  tm.tm_sec = t.wSecond;
  tm.tm_wday = -1;  // set by a successful timegm: -1 is also 1969-12-31 23:59:59
  const std::tm asked = tm;
  out = static_cast<std::int64_t>(timegm(&tm));
  return tm.tm_wday != -1 && tm.tm_year == asked.tm_year &&
         tm.tm_mon == asked.tm_mon && tm.tm_mday == asked.tm_mday &&
         tm.tm_hour == asked.tm_hour && tm.tm_min == asked.tm_min && tm.tm_sec == asked.tm_sec;
}

void CalendarTime(std::int64_t seconds, bool zoned, WORD milliseconds, SYSTEMTIME& out) {
  const std::time_t at = static_cast<std::time_t>(seconds);
  std::tm tm{};
  if (zoned) {
    localtime_r(&at, &tm);
  } else {
    gmtime_r(&at, &tm);
  }
  FromTm(tm, milliseconds, out);
}

void WallLocalTime(SYSTEMTIME& out) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  FromTm(tm, static_cast<WORD>(ts.tv_nsec / 1000000), out);
}
}  // namespace platform

DWORD timeGetTime() { return platform::TickCount(); }

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GetLocalTime(SYSTEMTIME* out) { platform::LocalTime(out); }
