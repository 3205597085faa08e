// Bitmap resources for dialog pictures. Win32 keeps a bitmap resource as a .bmp file without
// its 14-byte file header; image loaders want the whole file. This puts the header back.
#pragma once
#include <cstddef>
#include <string>

namespace platform {
// `data` is either a whole .bmp file (returned unchanged) or a headerless one: a
// BITMAPINFOHEADER (or a later, longer version), its colour table, the pixels. Returns the
// whole file, or an empty text when the header is not one of those or does not fit in
// `size` bytes.
std::string BmpFileBytes(const unsigned char* data, std::size_t size);
}  // namespace platform
