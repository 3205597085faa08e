// The instance window handler: the exit rules of every mode, the preview picture, the
// timers. What it does not consume goes to the DefaultWindowProc hook.
#include "platform/window/bitmap.h"
#include "platform/window/messages.h"
#include "shell/saver_shell.h"
#include "shell/saver_window_class.h"

LRESULT CALLBACK SaverWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (g_saverShell == nullptr) return DefWindowProcA(window, message, wParam, lParam);
  return g_saverShell->WindowHandler(window, message, wParam, lParam);
}

LRESULT SaverShell::WindowHandler(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      if (mode_ == Preview && previewBitmap_ == 0) {
        previewBitmap_ = LoadBitmapA(instance_, 432);  // 155 x 115; absent: nothing is painted
      }
      break;
    case WM_DESTROY:
    case WM_CLOSE:
      quit_ = 1;
      return 1;  // WM_CLOSE does not destroy the window here; the run loop ends first
    case WM_PAINT:
      if (mode_ == Preview) {
        BITMAP info{};
        if (previewBitmap_ != 0 && GetObjectA(previewBitmap_, sizeof info, &info) != 0) {
          BitBltBitmap(window, 0, 0, info.bmWidth, info.bmHeight, previewBitmap_, 0, 0);
        }
        return 0;
      }
      break;
    case WM_ACTIVATEAPP:
      if (wParam == 0 && mode_ != Test) return RequestQuit();
      break;
    case WM_SETCURSOR:
      if (mode_ == Saver) return 1;  // the cursor stays hidden
      break;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (mode_ != Test) return RequestQuit();
      break;
    case WM_SYSCOMMAND:
      if (mode_ == Saver && (wParam == SC_CLOSE || wParam == SC_NEXTWINDOW ||
                             wParam == SC_PREVWINDOW || wParam == SC_SCREENSAVE)) {
        return RequestQuit();
      }
      break;
    case WM_TIMER:
      if (wParam == 1) {
        previewLoop_ = 0;
        KillTimer(window, 1);
      } else if (wParam == 7) {
        TickFramesPerSecond();
      }
      break;
    case WM_MOUSEMOVE:
      if (mode_ != Preview && settings_.ExitOnMouseMove != 0) {
        --mouseMoveAllowance_;
        if (mouseMoveAllowance_ < 0) return RequestQuit();
      }
      break;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMSUSPEND && verifyScreenSavePwd_ == nullptr) return RequestQuit();
      break;
    case WM_USER:
      SetTimer(window, 1, 500, nullptr);
      break;
    default:
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}
