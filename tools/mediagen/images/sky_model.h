// One painted sky as a function of view direction, per phase of the day: a colour gradient
// lit from the sun's side, fBm clouds on a virtual cloud layer, stars and a faint Milky Way at
// night, and a ring of distant hills, the nearest running on down below the horizon. Every face of
// the sky box is sampled from this function, so neighbouring faces meet without a seam.
//
// World axes as the scene uses them: y up; the clock's viewer looks towards -z. The sun of
// each phase stands where the frame update puts it at that hour, (cos A cos B, sin B, sin A cos B).
#pragma once

#include "raster.h"
#include "sky_box_layout.h"

namespace mediagen {

// Colour seen in direction `dir` (any length). `pixelAngle` is the angular size of one pixel
// in radians, used to smooth hard edges (hill tops, stars) without supersampling.
Rgb SkyColour(Vec3 dir, SkyPhase phase, float pixelAngle);

// Where the phase's sun (or, at night, the moon) stands: a unit vector.
Vec3 PhaseLightDirection(SkyPhase phase);

}  // namespace mediagen
