// Painting helpers shared by the painters: anti-aliased strokes and discs, optionally
// wrapping around the picture's edges (for tiling textures), and periodic texture lookups.
#pragma once

#include "raster.h"

namespace mediagen {

// A straight stroke from (x0, y0) to (x1, y1) of the given width (pixels), colour and
// opacity. With wrap, parts beyond an edge continue on the opposite edge.
void Stroke(Raster& r, float x0, float y0, float x1, float y1, float width, Rgb colour, float opacity, bool wrap);
// A quadratic curve through a control point, drawn as short strokes; width tapers from w0 to w1.
void CurveStroke(Raster& r, float x0, float y0, float cx, float cy, float x1, float y1, float w0, float w1, Rgb colour,
                 float opacity, bool wrap);
// A filled disc with a soft edge (one pixel), optionally wrapping.
void Disc(Raster& r, float cx, float cy, float radius, Rgb colour, float opacity, bool wrap);
// Like Disc, but also raises the alpha channel to cover the disc (for pictures with alpha).
void OpaqueDisc(Raster& r, float cx, float cy, float radius, Rgb colour);
void OpaqueCurve(Raster& r, float x0, float y0, float cx, float cy, float x1, float y1, float w0, float w1, Rgb colour);

}  // namespace mediagen
