// Time services (Win32 shape): the millisecond counter, sleeping, and the local time.
//
// The local time can be pinned for tests and for pictures made at a chosen hour: after
// SetLocalTimeOverride(t) the clock starts at t and runs on from there at real speed (or not
// at all when frozen). timeGetTime is a 32-bit counter that wraps after about 49.7 days,
// exactly as callers must expect; tests can move it with SetTickOffset.
#pragma once
#include "platform/os/types.h"

#if defined(_WIN32)
#include "platform/win32/os/clock_win32.h"  // Windows' own time, with the override below
#else
struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1-12
  WORD wDayOfWeek;  // 0 = Sunday
  WORD wDay;        // 1-31
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

DWORD timeGetTime();
void Sleep(DWORD milliseconds);
void GetLocalTime(SYSTEMTIME* out);
#endif  // !_WIN32

namespace platform {
// Pins the local clock: it reads `start` now and advances with the tick counter from here
// (frozen = true: it stays at `start`). Returns false for a date that does not exist.
bool SetLocalTimeOverride(const SYSTEMTIME& start, bool frozen = false);
// Moves a frozen clock forward by `milliseconds` (a run that steps time itself, so that no
// wall time leaks into what it computes). False, and nothing changes, when the clock is not
// pinned and frozen.
bool AdvanceLocalTimeOverride(DWORD milliseconds);
void ClearLocalTimeOverride();
// Pins the clock, frozen, to an instant (seconds since 1970-01-01 UTC) instead of a local
// time: the local time is then that instant in the zone TZ names, daylight-saving changes
// included, and it moves on only by AdvanceLocalTimeOverride (runs that step through days).
void SetInstantOverride(std::int64_t secondsSince1970);
// Parses "YYYY-MM-DD HH:MM:SS"; false when the text is not such a time or the date is invalid.
bool ParseLocalTime(const char* text, SYSTEMTIME& out);
// Added to every timeGetTime reading (tests of the counter's wrap).
void SetTickOffset(DWORD offset);
// The millisecond counter with that offset (timeGetTime on Linux).
DWORD TickCount();
// The local time: the pinned one while an override is set, else the system's (GetLocalTime).
void LocalTime(SYSTEMTIME* out);
}  // namespace platform
