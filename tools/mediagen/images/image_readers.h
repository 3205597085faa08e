// Reads back the generator's own files (JPEG, uncompressed TGA, 24-bit BMP) for the contact
// sheet. Throws std::runtime_error with the file name on anything it does not understand.
#pragma once

#include <string>

#include "raster.h"

namespace mediagen {

Raster ReadImageFile(const std::string& path);

}  // namespace mediagen
