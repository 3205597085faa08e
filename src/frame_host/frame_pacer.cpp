#include "frame_host/frame_pacer.h"

#include <algorithm>
#include <cmath>

void FramePacer::Set(std::uint32_t maxFps, int pauseMs) {
  periodMs_ = maxFps > 0 ? 1000.0 / maxFps : 0;
  pauseMs_ = std::max(pauseMs, 0);
}

void FramePacer::FrameStarted(double nowMs) {
  if (!started_ || nowMs - nextDue_ >= periodMs_) nextDue_ = nowMs;  // first, or a beat lost
  nextDue_ += periodMs_;
  started_ = true;
}

void FramePacer::FrameEnded(double nowMs) { lastEnd_ = nowMs; }

std::uint32_t FramePacer::MsUntilDue(double nowMs) const {
  if (!started_) return 0;
  const double due = std::max(nextDue_, lastEnd_ + pauseMs_);
  const double left = due - nowMs;
  return left <= 0 ? 0 : static_cast<std::uint32_t>(std::ceil(left));
}
