#include "icon_encoder.h"

#include <stdexcept>

namespace mediagen {
namespace {
// An icon's bitmap: BITMAPINFOHEADER with the height doubled (colour rows, then the mask's),
// bottom-up 32-bit BGRA rows, then the 1-bit AND mask (set where fully transparent), its
// rows padded to 4 bytes.
Bytes IconBitmap(const Raster& image) {
  const auto side = static_cast<std::uint32_t>(image.width());
  const std::uint32_t maskRow = ((side + 31) / 32) * 4;
  Bytes b;
  Put32(b, 40);
  Put32(b, side);
  Put32(b, side * 2);
  Put16(b, 1);
  Put16(b, 32);
  Put32(b, 0);  // BI_RGB
  Put32(b, side * side * 4 + maskRow * side);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = image.height() - 1; y >= 0; --y) {
    for (int x = 0; x < image.width(); ++x) {
      const Rgba& p = image.at(x, y);
      b.push_back(ToByte(p.b));
      b.push_back(ToByte(p.g));
      b.push_back(ToByte(p.r));
      b.push_back(ToByte(p.a));
    }
  }
  for (int y = image.height() - 1; y >= 0; --y) {
    Bytes row(maskRow, 0);
    for (int x = 0; x < image.width(); ++x) {
      if (ToByte(image.at(x, y).a) == 0) row[static_cast<std::size_t>(x) / 8] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
    }
    b.insert(b.end(), row.begin(), row.end());
  }
  return b;
}
}  // namespace

Bytes EncodeIco(const std::vector<Raster>& sizes) {
  if (sizes.empty() || sizes.size() > 16) throw std::runtime_error("an icon holds 1 to 16 pictures");
  std::vector<Bytes> images;
  for (const Raster& r : sizes) {
    if (r.width() != r.height() || r.width() < 1 || r.width() > 256) {
      throw std::runtime_error("icon pictures are square, 1 to 256 pixels a side");
    }
    images.push_back(r.width() == 256 ? EncodePng(r, true) : IconBitmap(r));
  }
  Bytes b;
  Put16(b, 0);
  Put16(b, 1);  // an icon, not a cursor
  Put16(b, static_cast<std::uint32_t>(sizes.size()));
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) {
    const auto side = static_cast<std::uint32_t>(sizes[i].width());
    b.push_back(static_cast<std::uint8_t>(side & 255));  // 256 is written as 0
    b.push_back(static_cast<std::uint8_t>(side & 255));
    b.push_back(0);  // no palette
    b.push_back(0);
    Put16(b, 1);   // planes
    Put16(b, 32);  // bits per pixel
    Put32(b, static_cast<std::uint32_t>(images[i].size()));
    Put32(b, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const Bytes& image : images) b.insert(b.end(), image.begin(), image.end());
  return b;
}

}  // namespace mediagen
