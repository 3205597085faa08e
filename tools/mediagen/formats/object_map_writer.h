#pragma once
// Writer of the object map (Map.emp): the model list (model file, animation file or "none"
// per entry, both in the archive folder "Models\") and the 140-byte placement records.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "formats/byte_writer.h"

namespace mediagen::formats {

struct EmpModelEntry {
  std::string modelFile;
  std::string animationFile = "none";
};

// One placement; field order and widths are those of the 140-byte record.
struct EmpObjectRecord {
  Vec3f position;                 // static placement (the model's box centre lands here)
  float height = 1;               // FitToHeight size
  std::array<float, 16> baseRotation{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // row order
  float fogStart = 0, fogEnd = 0;
  float maxDistance = -1;         // -1 = always drawn
  float animationPhase = 0;       // ticks
  std::int32_t unused = 0;
  std::int32_t fixedHeight = 0;
  float animationSpeed = 1;
  Vec3f routeOffset;              // subtracted from the track position
  std::int32_t routeTrack = -1;   // -1 = static
  std::int32_t startSegment = 0;
  std::int32_t filmable = 0;
  std::int32_t sphereMap = 0;
  std::int32_t model = 0;         // index into the model list
};

inline constexpr std::size_t kEmpRecordSize = 140;

struct EmpFile {
  std::vector<EmpModelEntry> models;     // at most 50
  std::vector<EmpObjectRecord> objects;  // at most 200
};

std::vector<std::uint8_t> WriteEmp(const EmpFile& file);

}  // namespace mediagen::formats
