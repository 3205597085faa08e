// Wall and processor time for the benchmarks that time whole frames.
#pragma once
#include <time.h>

#include <chrono>

namespace bench {
using Clock = std::chrono::steady_clock;

inline double Ms(Clock::time_point a, Clock::time_point b) {
  return std::chrono::duration<double, std::milli>(b - a).count();
}

// Processor time of the whole process (every thread, the renderer's too), in ms: on a busy
// machine a steadier figure of the work done than the wall clock.
inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}
}  // namespace bench
