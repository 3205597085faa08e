#include "platform/window/bitmap.h"

// Painting in answer to WM_PAINT goes through BeginPaint, which also validates the window:
// Windows sends WM_PAINT until the update region is empty. Outside WM_PAINT (no update
// region) the window's own device context is used.
BOOL BitBltBitmap(HWND window, int x, int y, int width, int height, HBITMAP bitmap, int srcX,
                  int srcY) {
  if (bitmap == nullptr) return FALSE;
  PAINTSTRUCT paint{};
  const bool painting = GetUpdateRect(window, nullptr, FALSE) != 0;
  HDC target = painting ? BeginPaint(window, &paint) : GetDC(window);
  if (target == nullptr) return FALSE;
  HDC source = CreateCompatibleDC(target);
  BOOL done = FALSE;
  if (source != nullptr) {
    HGDIOBJ previous = SelectObject(source, bitmap);
    done = BitBlt(target, x, y, width, height, source, srcX, srcY, SRCCOPY);
    SelectObject(source, previous);
    DeleteDC(source);
  }
  if (painting) {
    EndPaint(window, &paint);
  } else {
    ReleaseDC(window, target);
  }
  return done;
}
