// Small painted views of the garden for the pictures outside the scene (loading screen,
// preview, dialog): the sky of a phase over a flower clock on a lawn, seen from a camera
// standing a little above the ground. And the product's round emblem (the flower clock
// from above with a crescent moon), for the About picture and the icon.
#pragma once

#include "raster.h"
#include "sky_box_layout.h"

namespace mediagen {

// A width x height view; `yawDegrees` turns the camera (0 looks towards -z).
Raster GardenVignette(int width, int height, SkyPhase phase, float yawDegrees);
// size x size, transparent outside the badge when `transparentOutside`, else dark night blue.
Raster Emblem(int size, bool transparentOutside);

}  // namespace mediagen
