// The window class and the saver's windows for each mode.
#include "platform/window/messages.h"
#include "platform/window/bitmap.h"
#include "shell/saver_windows.h"
#include "shell/saver_window_class.h"

HRESULT SaverWindows::Create(SaverMode mode, HWND hostWindow, bool hosted, HINSTANCE instance) {
  WNDCLASSA wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = SaverWindowProc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconA(instance, 224);
  wc.hCursor = LoadCursorA(0, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kSaverWindowClass;
  RegisterClassA(&wc);  // once per process; a second registration fails and changes nothing

  if (hosted) {
    // A host's window (or the root) is drawn into as it is: no window of ours, no cursor
    // change, no input read from it.
    const HWND host = hostWindow != 0 ? hostWindow : GetDesktopWindow();
    mainWindow_ = platform::AttachHostWindow(host, kSaverWindowClass);
    return mainWindow_ != 0 ? S_OK : E_FAIL;
  }

  switch (mode) {
    case Preview: {
      RECT r{};
      GetClientRect(hostWindow, &r);
      const DWORD style = WS_CHILD | WS_VISIBLE;
      AdjustWindowRect(&r, style, 0);
      mainWindow_ = CreateWindowExA(0, kSaverWindowClass, kSaverWindowClass, style, r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, hostWindow, 0, instance,
                                    nullptr);
      break;
    }
    case Saver:
      for (int i = 0; i < monitorCount_; ++i) {
        MonitorRecord& m = monitors_[i];
        if (m.monitor == 0) continue;
        const HWND w = CreateWindowExA(WS_EX_TOPMOST, kSaverWindowClass, kSaverWindowClass,
                                       WS_POPUP | WS_VISIBLE, m.rect.left, m.rect.top,
                                       m.rect.right - m.rect.left, m.rect.bottom - m.rect.top,
                                       mainWindow_, 0, instance, nullptr);
        if (w == 0) return E_FAIL;
        m.window = w;
        if (mainWindow_ == 0) mainWindow_ = w;
      }
      break;
    case Test: {
      const DWORD style = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
      RECT r{50, 50, 50 + 600, 50 + 400};
      AdjustWindowRect(&r, style, 0);
      mainWindow_ = CreateWindowExA(0, kSaverWindowClass, kSaverWindowClass, style, r.left, r.top,
                                    r.right - r.left, r.bottom - r.top, 0, 0, instance, nullptr);
      break;
    }
    default:
      break;
  }
  if (mainWindow_ == 0) return E_FAIL;
  SetCursor(0);
  return S_OK;
}

void SaverWindows::RunPreviewPreLoop() {
  previewLoop_ = 1;
  PostMessageA(mainWindow_, WM_USER, 0, 0);
  MSG msg{};
  while (previewLoop_ != 0) {
    const BOOL got = GetMessageA(&msg, mainWindow_, 0, 0);
    if (got == 0) {
      PostQuitMessage(0);  // keep WM_QUIT for the run loop
      break;
    }
    if (got < 0) break;  // nothing can arrive any more (the window is gone)
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

void SaverWindows::LoadPreviewPicture(HINSTANCE instance) {
  if (previewBitmap_ == 0) previewBitmap_ = LoadBitmapA(instance, 432);  // 155 x 115; absent: nothing is painted
}

void SaverWindows::PaintPreview(HWND window) const {
  BITMAP info{};
  if (previewBitmap_ != 0 && GetObjectA(previewBitmap_, sizeof info, &info) != 0) {
    BitBltBitmap(window, 0, 0, info.bmWidth, info.bmHeight, previewBitmap_, 0, 0);
  }
}
