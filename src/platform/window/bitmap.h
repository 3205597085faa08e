// Bitmap resources painted 1:1 into a window (the Win32 LoadBitmap / BitBlt SRCCOPY pair,
// without device contexts).
//
//   HBITMAP b = LoadBitmapA(0, 432);          // 0 when the resource is missing or damaged
//   BITMAP info;  GetObjectA(b, sizeof info, &info);
//   BitBltBitmap(window, 0, 0, info.bmWidth, info.bmHeight, b, 0, 0);   // on WM_PAINT
//   DeleteObject(b);
//
// The resource is type "BITMAP": either a whole .bmp file or, as Win32 stores bitmaps, the
// file without its 14-byte file header. 24- and 32-bit pictures are read (the BMP decoder of
// gfx/d3dx). Painting converts to the window's visual (on X11 an XImage put with XPutImage).
#pragma once
#include <cstdint>

#include "platform/window/window.h"

#if defined(_WIN32)
#include "platform/win32/window/bitmap_win32.h"  // GDI's bitmaps
#else
using HBITMAP = std::uintptr_t;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

HBITMAP LoadBitmapA(HINSTANCE instance, int id);
// The same from bytes in memory (a .bmp file or a headerless one); 0 when not a bitmap.
HBITMAP CreateBitmapFromBmpBytes(const void* data, DWORD size);
int GetObjectA(HBITMAP bitmap, int size, void* out);  // fills a BITMAP; bytes written or 0
BOOL DeleteObject(HBITMAP bitmap);
// Copies width x height pixels from (srcX, srcY) of the bitmap to (x, y) of the window's
// client area; parts outside either are clipped.
BOOL BitBltBitmap(HWND window, int x, int y, int width, int height, HBITMAP bitmap, int srcX,
                  int srcY);

namespace platform {
// The decoded pixels of a bitmap: rows from the top, 0x00RRGGBB. Null for an unknown handle.
const std::uint32_t* BitmapPixels(HBITMAP bitmap, int* width, int* height);
}  // namespace platform
#endif  // !_WIN32
