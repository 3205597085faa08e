// Bitmaps on Windows are GDI's own (LoadBitmapA, GetObjectA, DeleteObject). Painting one
// 1:1 into a window is the BitBlt SRCCOPY through a memory device context.
#pragma once

#include "platform/win32/win32_sdk.h"

// The system names its bitmaps by number.
inline HBITMAP LoadBitmapA(HINSTANCE instance, int id) {
  return ::LoadBitmapA(instance, MAKEINTRESOURCEA(id));
}

BOOL BitBltBitmap(HWND window, int x, int y, int width, int height, HBITMAP bitmap, int srcX,
                  int srcY);
