#include "media_pictures.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include <gtest/gtest.h>

#include "platform/gfx/d3dx/image_decoders.h"

namespace media_pictures {

std::string MediaDir() {
#ifdef MEDIAGEN_MEDIA_DIR
  return MEDIAGEN_MEDIA_DIR;
#else
  return std::string(MARWICK_BINARY_DIR) + "/media";
#endif
}

std::string ImagesGenerator() {
#ifdef MEDIAGEN_IMAGES_EXE
  return MEDIAGEN_IMAGES_EXE;
#else
  return std::string(MARWICK_BINARY_DIR) + "/bin/mediagen_images";
#endif
}

std::vector<std::uint8_t> ReadBytes(const std::string& relativePath) {
  std::ifstream in(MediaDir() + "/" + relativePath, std::ios::binary);
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

Image Decode(const std::string& relativePath) {
  const std::vector<std::uint8_t> bytes = ReadBytes(relativePath);
  Image image;
  std::string error;
  if (bytes.empty()) {
    ADD_FAILURE() << relativePath << " is missing from " << MediaDir();
    return image;
  }
  if (!DecodeImageFile(bytes.data(), bytes.size(), &image, &error)) {
    ADD_FAILURE() << relativePath << " does not decode: " << error;
    return Image{};
  }
  return image;
}

Colour At(const Image& image, int x, int y) {
  x = std::clamp(x, 0, static_cast<int>(image.width) - 1);
  y = std::clamp(y, 0, static_cast<int>(image.height) - 1);
  const std::uint32_t p = image.At(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y));
  return {static_cast<float>((p >> 16) & 255) / 255.0f, static_cast<float>((p >> 8) & 255) / 255.0f,
          static_cast<float>(p & 255) / 255.0f, static_cast<float>(p >> 24) / 255.0f};
}

Colour Sample(const Image& image, float u, float v) {
  const float fx = u * static_cast<float>(image.width) - 0.5f, fy = v * static_cast<float>(image.height) - 0.5f;
  const int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  const Colour a = At(image, x0, y0), b = At(image, x0 + 1, y0), c = At(image, x0, y0 + 1), d = At(image, x0 + 1, y0 + 1);
  auto mix = [&](float p, float q, float r, float s) { return (p * (1 - tx) + q * tx) * (1 - ty) + (r * (1 - tx) + s * tx) * ty; };
  return {mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b), mix(a.a, b.a, c.a, d.a)};
}

}  // namespace media_pictures
