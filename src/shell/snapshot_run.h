// A picture of the scene without a screen: `marwick3d --snapshot FILE.png`.
//
// The run loads the scene on a headless device of the requested size, steps it through
// `seconds` of scene time in frames of exactly 40 ms (the camera director, the fades and the
// butterflies move as in a running saver), renders one frame and writes it as a PNG. The
// local clock is pinned and frozen for the whole run and moved on by hand 40 ms per frame,
// so nothing the picture shows depends on how fast this machine draws: with the same start
// time, seconds, seed and size the file is the same, byte for byte.
//
//   ClockScene app;
//   app.SetRandomSeed(seed);                       // the scene's generator
//   platform::SetLocalTimeOverride(at);            // optional: the start time
//   return app.RunSnapshot(request);               // 0, or 1 after a message on stderr
//
// Settings come from the user's store as in a real run (gamma, antialiasing, the time
// read-out and its 12/24-hour form); the frames-per-second figure is never drawn, since an
// off-line picture has no frame rate. No window, no sound.
#pragma once
#include <cstdint>
#include <string>

struct SnapshotRequest {
  std::string path;           // the PNG to write
  std::uint32_t width = 1280;  // back-buffer size in pixels
  std::uint32_t height = 720;
  double seconds = 0;         // scene time before the picture; whole 40 ms frames
  std::uint32_t seed = 0;     // the scene generator's seed (the caller applies it)

  static constexpr std::uint32_t kMaxSide = 8192;
  static constexpr double kMaxSeconds = 86400;  // one day of frames
  static constexpr float kStepMs = 40.0f;

  // Frames of kStepMs that make up `seconds`, rounded to the nearest frame.
  std::uint64_t Steps() const {
    return static_cast<std::uint64_t>(seconds * 1000.0 / kStepMs + 0.5);
  }
};
