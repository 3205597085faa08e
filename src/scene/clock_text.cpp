#include "scene/clock_text.h"

#include <cstdio>

#include "platform/os/clock.h"

ClockText ReadClockText() {
  SYSTEMTIME now{};
  GetLocalTime(&now);
  ClockText text{};
  std::snprintf(text.time, sizeof text.time, "%02u:%02u:%02u", now.wHour % 100u,
                now.wMinute % 100u, now.wSecond % 100u);
  std::snprintf(text.date, sizeof text.date, "%02u/%02u/%02u", now.wMonth % 100u, now.wDay % 100u,
                now.wYear % 100u);
  std::snprintf(text.year, sizeof text.year, "%04u", now.wYear % 10000u);
  return text;
}
