// Bitmap resources: decoded once into 0x00RRGGBB rows, painted 1:1 by the backend.
#include "platform/window/bitmap.h"

#include <cstring>
#include <map>
#include <vector>

#include "platform/gfx/d3dx/image_decoders.h"
#include "platform/os/resources.h"
#include "platform/window/window_backend.h"

namespace {
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
};

std::map<HBITMAP, Pixels>& Table() {
  static std::map<HBITMAP, Pixels> table;
  return table;
}
HBITMAP g_next = 0x5000;

std::uint32_t ReadLe32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
}  // namespace

HBITMAP CreateBitmapFromBmpBytes(const void* data, DWORD size) {
  if (data == nullptr || size < 16 || size > 0x7FFFFFF0u) return 0;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  std::vector<std::uint8_t> file;
  if (!(bytes[0] == 'B' && bytes[1] == 'M')) {
    // A Win32 bitmap resource is the file without its 14-byte header: put one in front.
    // Pixels follow the info header and the colour table (bitmaps up to 8 bits; none here).
    const std::uint32_t headerSize = ReadLe32(bytes);
    if (headerSize < 12 || headerSize > size) return 0;
    std::uint32_t tableBytes = 0;
    if (headerSize >= 40) {
      const std::uint16_t bits = static_cast<std::uint16_t>(bytes[14] | bytes[15] << 8);
      const std::uint32_t compression = ReadLe32(bytes + 16);
      std::uint32_t colours = headerSize >= 36 ? ReadLe32(bytes + 32) : 0;
      if (bits <= 8 && colours == 0) colours = 1u << bits;
      if (colours > 256) return 0;
      tableBytes = colours * 4 + (compression == 3 && headerSize == 40 ? 12 : 0);
    }
    const std::uint32_t offset = 14 + headerSize + tableBytes;
    file.resize(14 + std::size_t{size});
    file[0] = 'B';
    file[1] = 'M';
    const std::uint32_t total = 14 + size;
    for (int i = 0; i < 4; ++i) {
      file[2 + i] = static_cast<std::uint8_t>(total >> (8 * i));
      file[10 + i] = static_cast<std::uint8_t>(offset >> (8 * i));
    }
    std::memcpy(file.data() + 14, bytes, size);
    bytes = file.data();
    size = total;
  }
  Image image;
  if (!DecodeBmp(bytes, size, &image, nullptr) || image.width == 0 || image.height == 0) return 0;
  Pixels p;
  p.width = static_cast<int>(image.width);
  p.height = static_cast<int>(image.height);
  p.rgb.resize(image.argb.size());
  for (std::size_t i = 0; i < image.argb.size(); ++i) p.rgb[i] = image.argb[i] & 0x00FFFFFFu;
  const HBITMAP handle = ++g_next;
  Table()[handle] = std::move(p);
  return handle;
}

HBITMAP LoadBitmapA(HINSTANCE instance, int id) {
  const HRSRC r = FindResourceA(instance, id, "BITMAP");
  if (r == nullptr) return 0;
  return CreateBitmapFromBmpBytes(LockResource(LoadResource(instance, r)),
                                  SizeofResource(instance, r));
}

int GetObjectA(HBITMAP bitmap, int size, void* out) {
  auto it = Table().find(bitmap);
  if (it == Table().end() || out == nullptr || size < static_cast<int>(sizeof(BITMAP))) return 0;
  BITMAP b{};
  b.bmWidth = it->second.width;
  b.bmHeight = it->second.height;
  b.bmWidthBytes = it->second.width * 4;
  b.bmPlanes = 1;
  b.bmBitsPixel = 32;
  std::memcpy(out, &b, sizeof b);
  return static_cast<int>(sizeof b);
}

BOOL DeleteObject(HBITMAP bitmap) { return Table().erase(bitmap) != 0 ? 1 : 0; }

BOOL BitBltBitmap(HWND window, int x, int y, int width, int height, HBITMAP bitmap, int srcX,
                  int srcY) {
  auto it = Table().find(bitmap);
  if (it == Table().end() || window == 0) return 0;
  const Pixels& p = it->second;
  // Clip to the bitmap; the backend clips to the window.
  if (srcX < 0) { x -= srcX; width += srcX; srcX = 0; }
  if (srcY < 0) { y -= srcY; height += srcY; srcY = 0; }
  if (width > p.width - srcX) width = p.width - srcX;
  if (height > p.height - srcY) height = p.height - srcY;
  if (width <= 0 || height <= 0) return 1;
  const std::uint32_t* first = p.rgb.data() + static_cast<std::size_t>(srcY) * p.width + srcX;
  return platform::window::Backend().PutPixels(window, x, y, width, height, first, p.width) ? 1 : 0;
}

const std::uint32_t* platform::BitmapPixels(HBITMAP bitmap, int* width, int* height) {
  auto it = Table().find(bitmap);
  if (it == Table().end()) return nullptr;
  if (width != nullptr) *width = it->second.width;
  if (height != nullptr) *height = it->second.height;
  return it->second.rgb.data();
}
