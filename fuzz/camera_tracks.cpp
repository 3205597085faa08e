// Any bytes through the track reader, then a walk along every track.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "world/camera_tracks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto set = std::make_unique<CameraTrackSet>();
  if (set->LoadTracks(nullptr, "", data, size) != S_OK) return 0;
  for (int t = 0; t < set->trackCount; ++t) {
    set->StartTrack(t, 0);
    for (float step : {0.0f, 0.16f, 8.0f, 1e4f}) set->AdvanceTrack(step);
  }
  return 0;
}
