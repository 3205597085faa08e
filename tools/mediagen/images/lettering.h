// Putting lettering into pictures: a coverage mask drawn in a colour, with an optional soft
// shadow or glow made by blurring the mask.
#pragma once

#include "raster.h"
#include "text_painter.h"

namespace mediagen {

// Box-blurred copy of a mask (three passes approximate a Gaussian), grown by `radius` pixels.
CoverageMask Blurred(const CoverageMask& m, int radius);
// Draws mask m with its top-left corner at (x, y) in colour c, scaled by opacity.
void DrawMask(Raster& r, const CoverageMask& m, int x, int y, Rgb c, float opacity);
// Same, but also raises the picture's alpha to the mask's coverage (for pictures with alpha).
void DrawMaskWithAlpha(Raster& r, const CoverageMask& m, int x, int y, Rgb c, float opacity);

}  // namespace mediagen
