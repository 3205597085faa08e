#include "formats/esa_writer.h"

#include <stdexcept>
#include <string>

namespace mediagen::formats {
namespace {

std::int32_t ExpectedTime(const EsaFile& file, std::size_t i, std::size_t count) {
  if (i + 1 == count) return file.animationLength;
  return static_cast<std::int32_t>(i) * file.keyInterval;
}

}  // namespace

std::vector<std::uint8_t> WriteEsa(const EsaFile& file) {
  if (file.keyInterval <= 0 || file.animationLength <= 0) throw std::invalid_argument("ESA: timing must be positive");
  for (std::size_t b = 0; b < file.bones.size(); ++b) {
    const EsaBoneTrack& bone = file.bones[b];
    const std::string where = "ESA bone " + std::to_string(b) + ": ";
    if (bone.positions.size() != bone.rotations.size() || bone.positions.size() < 2)
      throw std::invalid_argument(where + "needs as many rotation as position keys, at least two");
    for (std::size_t i = 0; i < bone.positions.size(); ++i) {
      const std::int32_t t = ExpectedTime(file, i, bone.positions.size());
      if (bone.positions[i].time != t || bone.rotations[i].time != t)
        throw std::invalid_argument(where + "key " + std::to_string(i) + " is off the key spacing");
    }
    // The last key must be the first one past the second last interval, or the index lookup
    // would run past it.
    if (static_cast<std::int32_t>(bone.positions.size() - 2) * file.keyInterval >= file.animationLength ||
        static_cast<std::int32_t>(bone.positions.size() - 1) * file.keyInterval < file.animationLength)
      throw std::invalid_argument(where + "the last key does not close the animation");
  }
  ByteWriter w;
  w.Str("esa");
  w.U16(0x0300);
  w.I32(file.animationLength);
  w.I32(file.keyInterval);
  for (const EsaBoneTrack& bone : file.bones) {
    w.I32(static_cast<std::int32_t>(bone.positions.size()));
    for (const EsaPositionKey& k : bone.positions) {
      w.I32(k.time);
      w.Vec(k.position);
    }
    w.I32(static_cast<std::int32_t>(bone.rotations.size()));
    for (const EsaRotationKey& k : bone.rotations) {
      w.I32(k.time);
      w.F32(k.x);
      w.F32(k.y);
      w.F32(k.z);
      w.F32(k.w);
    }
  }
  return std::move(w.bytes);
}

}  // namespace mediagen::formats
