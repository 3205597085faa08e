// The text form of a local time both platforms read: "YYYY-MM-DD HH:MM:SS".
#pragma once
#include "platform/os/clock.h"

namespace platform {
// Reads the fields, each in its range (years 1601-30827, days 1-31), nothing after them. The
// day of the week and the milliseconds are 0; whether the date exists (31 February) is the
// caller's calendar's question.
bool ScanLocalTimeText(const char* text, SYSTEMTIME& out);
}  // namespace platform
