// Every picture the product ships, grouped by what it is for. Each painter writes its
// files through MediaOutput under the archive folder ("452/", "453/") or the output root
// (resources the executable carries outside the archives).
#pragma once

#include "media_output.h"
#include "raster.h"
#include "sky_box_layout.h"

namespace mediagen {

// One face of a phase's sky box, size x size pixels.
Raster RenderSkyFace(SkyPhase phase, int slot, int size);
void PaintSkyBoxes(MediaOutput& out, int faceSize);
void PaintGroundLayers(MediaOutput& out);
void PaintGrassTufts(MediaOutput& out);
void PaintSunMoonAndFlare(MediaOutput& out);
void PaintSphereMap(MediaOutput& out);
void PaintModelTextures(MediaOutput& out);
void PaintReadoutDigits(MediaOutput& out);
void PaintLoadingScreen(MediaOutput& out);
void PaintDialogPicturesAndIcon(MediaOutput& out);

}  // namespace mediagen
