// JPEG through stb_image (Debian's libstb-dev, compiled from its header): the decoder of the
// Windows build, which has no libjpeg-turbo. Same contract as DecodeJpeg (image_decoders.h):
// reads only inside [data, data + size), fills *out (rows top down, 0xFFRRGGBB) or refuses
// with a reason. The Linux tests hold it against libjpeg-turbo on the shipped pictures.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gfx/d3dx/image.h"

bool DecodeJpegStb(const std::uint8_t* data, std::size_t size, Image* out, std::string* error);
