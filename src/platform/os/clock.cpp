#include "platform/os/clock.h"

#include "platform/os/local_time_text.h"

#include <cstdio>
#include <ctime>
#include <thread>

namespace platform {
namespace {
struct Override {
  bool active = false;
  bool frozen = false;
  bool zoned = false;        // start is a real instant, shown in the local zone
  std::time_t start = 0;     // the pinned local time, as seconds of a UTC-less calendar
  DWORD startTick = 0;
  std::uint64_t frozenMs = 0;  // how far a frozen clock has been moved on by hand
} g_override;
DWORD g_tickOffset = 0;

std::uint64_t MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<std::uint64_t>(ts.tv_sec) * 1000u + static_cast<std::uint64_t>(ts.tv_nsec) / 1000000u;
}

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

// Calendar arithmetic in UTC so that a pinned local time never meets a DST gap.
bool ToCalendarSeconds(const SYSTEMTIME& t, std::time_t& out) {
  std::tm tm{};
  tm.tm_year = t.wYear - 1900;
  tm.tm_mon = t.wMonth - 1;
  tm.tm_mday = t.wDay;
  tm.tm_hour = t.wHour;
  tm.tm_min = t.wMinute;
  tm.tm_sec = t.wSecond;
  tm.tm_wday = -1;  // set by a successful timegm: -1 is also 1969-12-31 23:59:59
  const std::tm asked = tm;
  out = timegm(&tm);
  return tm.tm_wday != -1 && tm.tm_year == asked.tm_year &&
         tm.tm_mon == asked.tm_mon && tm.tm_mday == asked.tm_mday &&
         tm.tm_hour == asked.tm_hour && tm.tm_min == asked.tm_min && tm.tm_sec == asked.tm_sec;
}
}  // namespace

bool SetLocalTimeOverride(const SYSTEMTIME& start, bool frozen) {
  std::time_t seconds = 0;
  if (!ToCalendarSeconds(start, seconds)) return false;
  g_override = {true, frozen, false, seconds, timeGetTime(), 0};
  return true;
}

void SetInstantOverride(std::int64_t secondsSince1970) {
  g_override = {true, true, true, static_cast<std::time_t>(secondsSince1970), timeGetTime(), 0};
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
  std::time_t seconds = 0;
  if (!ToCalendarSeconds(t, seconds)) return false;  // 31 February and the like
  std::tm tm{};
  gmtime_r(&seconds, &tm);
  FromTm(tm, 0, out);
  return true;
}

void SetTickOffset(DWORD offset) { g_tickOffset = offset; }
}  // namespace platform

DWORD timeGetTime() {
  return static_cast<DWORD>(platform::MonotonicMs()) + platform::g_tickOffset;
}

void Sleep(DWORD milliseconds) {
  std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void GetLocalTime(SYSTEMTIME* out) {
  using namespace platform;
  if (out == nullptr) return;
  if (g_override.active) {
    const std::uint64_t elapsed =
        g_override.frozen ? g_override.frozenMs : timeGetTime() - g_override.startTick;
    const std::time_t now = g_override.start + static_cast<std::time_t>(elapsed / 1000);
    std::tm tm{};
    if (g_override.zoned) {
      localtime_r(&now, &tm);
    } else {
      gmtime_r(&now, &tm);
    }
    FromTm(tm, static_cast<WORD>(elapsed % 1000), *out);
    return;
  }
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  std::tm tm{};
  localtime_r(&ts.tv_sec, &tm);
  FromTm(tm, static_cast<WORD>(ts.tv_nsec / 1000000), *out);
}
