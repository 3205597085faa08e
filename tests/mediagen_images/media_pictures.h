// Access to the pictures the media build wrote (build/media), decoded with the platform's
// image decoders exactly as the texture table will decode them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/image.h"

namespace media_pictures {

// The folder marwick_media writes into.
std::string MediaDir();
// The images generator, for running it again.
std::string ImagesGenerator();

std::vector<std::uint8_t> ReadBytes(const std::string& relativePath);
// Decodes media/<relativePath>; on failure records a test failure and returns an empty image.
Image Decode(const std::string& relativePath);

struct Colour {
  float r, g, b, a;  // 0..1
};
Colour At(const Image& image, int x, int y);
// Bilinear sample at texture coordinate (u, v) the way a filtered texture read does it:
// texel centres at (i + 0.5) / size, clamped at the borders.
Colour Sample(const Image& image, float u, float v);

}  // namespace media_pictures
