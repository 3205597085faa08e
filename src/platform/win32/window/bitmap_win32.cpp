#include "platform/window/bitmap.h"

BOOL BitBltBitmap(HWND window, int x, int y, int width, int height, HBITMAP bitmap, int srcX,
                  int srcY) {
  if (bitmap == nullptr) return FALSE;
  HDC target = GetDC(window);
  if (target == nullptr) return FALSE;
  HDC source = CreateCompatibleDC(target);
  BOOL done = FALSE;
  if (source != nullptr) {
    HGDIOBJ previous = SelectObject(source, bitmap);
    done = BitBlt(target, x, y, width, height, source, srcX, srcY, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
  }
  ReleaseDC(window, target);
  return done;
}
