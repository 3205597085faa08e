// The pinned local clock, the same on every platform: --at, pictures made at a chosen hour,
// runs that step time themselves, and the tests' tick offset. Only the tick source and the
// calendar conversion are the platform's (clock_source.h).
#include <cstdlib>
#include <string_view>

#include "platform/os/clock_source.h"
#include "platform/os/local_time_text.h"

namespace platform {
namespace {
struct Override {
  bool active = false;
  bool frozen = false;
  bool zoned = false;          // start is a real instant, shown in the local zone
  std::int64_t start = 0;      // calendar seconds of the pinned time (see CalendarSeconds)
  DWORD startTick = 0;
  std::uint64_t frozenMs = 0;  // how far a frozen clock has been moved on by hand
} g_override;
DWORD g_tickOffset = 0;
}  // namespace

// MARWICK_STILL_CLOCK=1: the counter stands at its first reading, and with it the pinned
// local time and every frame's elapsed time, so a running saver keeps showing the very frame
// that --snapshot draws for the same --at (tests compare the two).
DWORD TickCount() {
  static const bool still = [] {
    const char* value = std::getenv("MARWICK_STILL_CLOCK");
    return value != nullptr && std::string_view(value) == "1";
  }();
  static const DWORD first = RawTickCount();
  return (still ? first : RawTickCount()) + g_tickOffset;
}

bool SetLocalTimeOverride(const SYSTEMTIME& start, bool frozen) {
  std::int64_t seconds = 0;
  if (!CalendarSeconds(start, seconds)) return false;
  g_override = {true, frozen, false, seconds, TickCount(), 0};
  return true;
}

void SetInstantOverride(std::int64_t secondsSince1970) {
  g_override = {true, true, true, secondsSince1970, TickCount(), 0};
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
  std::int64_t seconds = 0;
  if (!CalendarSeconds(t, seconds)) return false;  // 31 February and the like
  CalendarTime(seconds, false, 0, out);             // fills the day of the week
  return true;
}

void SetTickOffset(DWORD offset) { g_tickOffset = offset; }

void LocalTime(SYSTEMTIME* out) {
  if (out == nullptr) return;
  if (!g_override.active) {
    WallLocalTime(*out);
    return;
  }
  const std::uint64_t elapsed =
      g_override.frozen ? g_override.frozenMs : static_cast<DWORD>(TickCount() - g_override.startTick);
  CalendarTime(g_override.start + static_cast<std::int64_t>(elapsed / 1000), g_override.zoned,
               static_cast<WORD>(elapsed % 1000), *out);
}
}  // namespace platform
