#include "formats/camera_track_writer.h"

#include <stdexcept>
#include <string>

namespace mediagen::formats {

std::vector<std::uint8_t> WriteEvd(const EvdFile& file) {
  if (file.tracks.size() > kEvdMaxTracks) throw std::invalid_argument("EVD: more than 50 tracks");
  for (std::size_t t = 0; t < file.tracks.size(); ++t) {
    const EvdTrack& track = file.tracks[t];
    const std::size_t n = track.points.size();
    if (n < 4 || n > kEvdMaxPoints || (n - 1) % 3 != 0)
      throw std::invalid_argument("EVD track " + std::to_string(t) + ": point count must be 3 x segments + 1, 4..150");
    const Vec3f& a = track.points.front().position;
    const Vec3f& b = track.points.back().position;
    if (track.closed && (a.x != b.x || a.y != b.y || a.z != b.z))
      throw std::invalid_argument("EVD track " + std::to_string(t) + ": a closed loop must end where it starts");
  }
  ByteWriter w;
  w.I32(static_cast<std::int32_t>(file.tracks.size()));
  for (const EvdTrack& track : file.tracks) {
    // Only the low 16 bits carry the count; the high half is written as zero.
    w.I32(static_cast<std::int32_t>(track.points.size()));
    w.U8(track.closed ? 1 : 0);
    w.U8(track.objectPath ? 1 : 0);
    w.U8(track.filmFromAnchors ? 1 : 0);
    for (const EvdPoint& p : track.points) {
      w.Vec(p.position);
      w.U8(p.target ? 1 : 0);
      if (p.target) w.Vec(*p.target);
      w.F32(p.speed);
      w.F32(p.hold);
    }
  }
  return std::move(w.bytes);
}

}  // namespace mediagen::formats
