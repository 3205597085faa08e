// Windows icon files (.ico): several sizes of one picture in one file, as Windows picks the
// size it shows (16 in lists, 32 on the desktop, 48 and 256 in Explorer's larger views).
#pragma once

#include <vector>

#include "image_encoders.h"

namespace mediagen {

// Square pictures of 1 to 256 pixels a side, in the order given. Those under 256 are 32-bit
// BGRA bitmaps with their AND mask, which every Windows reads; a 256-pixel one is a PNG
// (Windows Vista and later), the only form that keeps such an icon small.
Bytes EncodeIco(const std::vector<Raster>& sizes);

}  // namespace mediagen
