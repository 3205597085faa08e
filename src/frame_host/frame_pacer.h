// FramePacer: when the run loop's next frame is due. A limit of N frames a second starts
// frames 1000 / N ms apart, on a steady beat: a frame that starts late does not push the
// ones after it, unless it is more than a whole period late (then the beat starts again from
// it, rather than drawing a burst to catch up). The pause after each frame (-delay) comes on
// top: the next frame starts no sooner than the pause after the last one ended. Limit 0: no
// beat, only the pause. Times are milliseconds of any steady clock.
//
//   pacer.Set(30, 2);
//   if (pacer.MsUntilDue(now) == 0) { pacer.FrameStarted(now); ...draw...; pacer.FrameEnded(later); }
#pragma once
#include <cstdint>

class FramePacer {
 public:
  void Set(std::uint32_t maxFps, int pauseMs);
  void FrameStarted(double nowMs);
  void FrameEnded(double nowMs);
  // Whole milliseconds to wait before the next frame may start; 0: now.
  std::uint32_t MsUntilDue(double nowMs) const;

  double periodMs() const { return periodMs_; }

 private:
  double periodMs_ = 0;  // 0: no limit
  int pauseMs_ = 0;
  bool started_ = false;
  double nextDue_ = 0;
  double lastEnd_ = 0;
};
