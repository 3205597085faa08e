#include "frame_host/frame_pacer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Frames that each take `work` ms, started as soon as the pacer allows: the start times.
std::vector<double> Starts(std::uint32_t fps, int pause, double work, int frames) {
  FramePacer pacer;
  pacer.Set(fps, pause);
  std::vector<double> starts;
  double now = 1000;
  for (int i = 0; i < frames; ++i) {
    now += pacer.MsUntilDue(now);
    starts.push_back(now);
    pacer.FrameStarted(now);
    now += work;
    pacer.FrameEnded(now);
  }
  return starts;
}

TEST(FramePacer, frames_start_on_the_limits_beat_with_the_pause_on_top) {
  struct Case {
    const char* what;
    std::uint32_t fps;
    int pause;
    double work;
    double spacing;  // between frame starts, on average over the run
  };
  const Case cases[] = {
      {"30 a second, cheap frames", 30, 2, 10, 1000.0 / 30},
      {"30 a second, frames dearer than the beat: back to back", 30, 2, 50, 52},
      {"no limit: only the pause", 0, 2, 10, 12},
      {"a long pause outlasts the beat", 30, 40, 10, 50},
      {"60 a second", 60, 2, 5, 1000.0 / 60},
  };
  for (const Case& c : cases) {
    const std::vector<double> s = Starts(c.fps, c.pause, c.work, 301);
    const double mean = (s.back() - s.front()) / 300;
    // Whole-millisecond waits round the beat up by less than a millisecond, never more.
    EXPECT_GE(mean, c.spacing - 1e-9) << c.what;
    EXPECT_LT(mean, c.spacing + 1.0) << c.what;
  }
}

TEST(FramePacer, a_late_frame_keeps_the_beat_and_a_lost_beat_starts_again_without_a_burst) {
  FramePacer pacer;
  pacer.Set(25, 0);  // 40 ms
  EXPECT_EQ(pacer.MsUntilDue(0), 0u) << "the first frame at once";
  pacer.FrameStarted(0);
  pacer.FrameEnded(5);
  EXPECT_EQ(pacer.MsUntilDue(5), 35u);
  pacer.FrameStarted(50);  // 10 ms late
  pacer.FrameEnded(55);
  EXPECT_EQ(pacer.MsUntilDue(55), 25u) << "still on the beat: due at 80";
  pacer.FrameStarted(200);  // beats lost (a stall)
  pacer.FrameEnded(205);
  EXPECT_EQ(pacer.MsUntilDue(205), 35u) << "the beat starts again from the late frame";
}

}  // namespace
