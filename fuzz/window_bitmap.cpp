// Feeds arbitrary bytes to the window service's bitmap loader, which also accepts bitmaps
// without their file header (and builds one): it must refuse or load, never read outside the
// buffer, and a loaded bitmap paints without reading past its pixels. Seeds:
// fuzz/corpus/images/.
#include <cstddef>
#include <cstdint>

#include "platform/window/bitmap.h"
#include "platform/window/headless/headless_windows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Fresh records now and then: the headless backend keeps every painted picture.
  static int runs = 0;
  static HWND window = 0;
  if (runs++ % 256 == 0) {
    platform::headless::Install();
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "fuzz";
    RegisterClassA(&wc);
    window = CreateWindowExA(0, "fuzz", "fuzz", WS_POPUP, 0, 0, 64, 64, 0, 0, 0, nullptr);
  }
  const HBITMAP b = CreateBitmapFromBmpBytes(data, static_cast<DWORD>(size));
  if (b != 0) {
    BITMAP info{};
    if (GetObjectA(b, sizeof info, &info) == 0 || info.bmWidth <= 0 || info.bmHeight <= 0) {
      __builtin_trap();
    }
    BitBltBitmap(window, -3, -3, info.bmWidth + 7, info.bmHeight + 7, b, -1, -2);
    DeleteObject(b);
  }
  return 0;
}
