// The four sky sets: every face pixel's texture coordinate is sent back through the box's
// vertex table to the direction it shows, and the sky of that phase is sampled there.
#include <cmath>

#include "painters.h"
#include "sky_box_layout.h"
#include "sky_model.h"

namespace mediagen {

Raster RenderSkyFace(SkyPhase phase, int slot, int size) {
  Raster face(size, size);
  // One pixel spans about a quarter turn divided by the face size.
  const float pixelAngle = 1.5707963f / static_cast<float>(size);
  ParallelRows(size, [&](int y) {
    for (int x = 0; x < size; ++x) {
      const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
      const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
      const Rgb c = SkyColour(SkyFacePoint(slot, u, v), phase, pixelAngle);
      face.at(x, y) = {c.r, c.g, c.b, 1};
    }
  });
  return face;
}

void PaintSkyBoxes(MediaOutput& out, int faceSize) {
  for (int p = 0; p < kSkyPhases; ++p) {
    for (int slot = 0; slot < kSkySlots; ++slot) {
      if (slot == kSkyBottomSlot) continue;
      const SkyPhase phase = static_cast<SkyPhase>(p);
      out.Write(ArchivePathOfSkyFace(phase, slot), EncodeJpeg(RenderSkyFace(phase, slot, faceSize), 92));
    }
  }
}

}  // namespace mediagen
