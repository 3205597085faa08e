#pragma once
// Writer of ESA bone animations (version 0x0300): a header with the animation length and the
// key interval in ticks, then per bone (in the model's bone order; the count is not stored)
// its position keys and its rotation keys (quaternion x, y, z, w).
//
// The reader takes keys by index (key i at i x keyInterval, the last at animationLength) and
// uses the rotation keys with the position keys' times, so WriteEsa refuses bones whose key
// lists differ in length or do not follow that spacing.
#include <cstdint>
#include <vector>

#include "formats/byte_writer.h"

namespace mediagen::formats {

struct EsaPositionKey {
  std::int32_t time = 0;
  Vec3f position;
};

struct EsaRotationKey {
  std::int32_t time = 0;
  float x = 0, y = 0, z = 0, w = 1;
};

struct EsaBoneTrack {
  std::vector<EsaPositionKey> positions;
  std::vector<EsaRotationKey> rotations;
};

struct EsaFile {
  std::int32_t animationLength = 0;
  std::int32_t keyInterval = 1;
  std::vector<EsaBoneTrack> bones;
};

std::vector<std::uint8_t> WriteEsa(const EsaFile& file);

}  // namespace mediagen::formats
