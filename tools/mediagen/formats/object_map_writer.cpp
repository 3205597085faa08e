#include "formats/object_map_writer.h"

#include <stdexcept>

namespace mediagen::formats {

std::vector<std::uint8_t> WriteEmp(const EmpFile& file) {
  if (file.models.size() > 50 || file.objects.size() > 200) throw std::invalid_argument("EMP: more than 50 models or 200 objects");
  for (const EmpModelEntry& m : file.models)
    if (m.modelFile.empty() || m.modelFile.size() > 99 || m.animationFile.size() > 99)
      throw std::invalid_argument("EMP: model or animation name empty or too long");
  for (const EmpObjectRecord& o : file.objects)
    if (o.model < 0 || static_cast<std::size_t>(o.model) >= file.models.size())
      throw std::invalid_argument("EMP: object names a model outside the list");
  ByteWriter w;
  w.I32(static_cast<std::int32_t>(file.models.size()));
  for (const EmpModelEntry& m : file.models) {
    w.Str(m.modelFile);
    w.Str(m.animationFile);
  }
  w.I32(static_cast<std::int32_t>(file.objects.size()));
  for (const EmpObjectRecord& o : file.objects) {
    const std::size_t start = w.bytes.size();
    w.Vec(o.position);
    w.F32(o.height);
    for (float f : o.baseRotation) w.F32(f);
    w.F32(o.fogStart);
    w.F32(o.fogEnd);
    w.F32(o.maxDistance);
    w.F32(o.animationPhase);
    w.I32(o.unused);
    w.I32(o.fixedHeight);
    w.F32(o.animationSpeed);
    w.Vec(o.routeOffset);
    w.I32(o.routeTrack);
    w.I32(o.startSegment);
    w.I32(o.filmable);
    w.I32(o.sphereMap);
    w.I32(o.model);
    if (w.bytes.size() - start != kEmpRecordSize) throw std::logic_error("EMP: record layout drifted");
  }
  return std::move(w.bytes);
}

}  // namespace mediagen::formats
