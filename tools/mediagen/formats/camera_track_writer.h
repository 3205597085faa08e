#pragma once
// Writer of the camera and route tracks (Cam_Tracks.evd): per track the point count, three
// flags (closed loop, object path, film from anchors) and the points. Points 0, 3, 6 ... are
// the anchors of cubic Bezier segments, the two between are handles; an anchor may carry a
// fixed look-at target, and its speed (world units per 100 ms) and hold time are used.
#include <cstdint>
#include <optional>
#include <vector>

#include "formats/byte_writer.h"

namespace mediagen::formats {

struct EvdPoint {
  Vec3f position;
  std::optional<Vec3f> target;
  float speed = 0.5f;
  float hold = 0;
};

struct EvdTrack {
  bool closed = false;       // the last point repeats the first
  bool objectPath = false;   // map objects may fly it; the director skips it
  bool filmFromAnchors = false;
  std::vector<EvdPoint> points;  // 3 x segments + 1, at most 150
};

struct EvdFile {
  std::vector<EvdTrack> tracks;  // at most 50
};

inline constexpr std::size_t kEvdMaxTracks = 50;
inline constexpr std::size_t kEvdMaxPoints = 150;

std::vector<std::uint8_t> WriteEvd(const EvdFile& file);

}  // namespace mediagen::formats
