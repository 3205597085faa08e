// What the local clock (clock_override.cpp) asks of the platform: its raw millisecond
// counter, calendar conversion, and the wall-clock local time. One source per platform
// (clock.cpp on Linux, win32/os/clock_win32.cpp); the override bookkeeping is shared.
#pragma once
#include <cstdint>

#include "platform/os/clock.h"

namespace platform {
// The millisecond counter before the tests' offset; wraps at 32 bits.
DWORD RawTickCount();
// Seconds of a time-zone-less calendar (1970-01-01 00:00:00 is 0) for `t`, whose day of the
// week and milliseconds are ignored; false for a date that does not exist.
bool CalendarSeconds(const SYSTEMTIME& t, std::int64_t& out);
// The calendar time `seconds` plus `milliseconds`, day of the week filled. zoned: `seconds`
// is an instant (since 1970-01-01 UTC) shown in the local zone, daylight saving included.
void CalendarTime(std::int64_t seconds, bool zoned, WORD milliseconds, SYSTEMTIME& out);
// The local time now, from the system.
void WallLocalTime(SYSTEMTIME& out);
}  // namespace platform
