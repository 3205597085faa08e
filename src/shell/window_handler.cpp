// The instance window handler: the exit rules of every mode, the preview picture, the
// timers. What it does not consume goes to the system's default handling.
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
      if (session_.mode == Preview) windows_.LoadPreviewPicture(session_.instance);
      break;
    case WM_DESTROY:
    case WM_CLOSE:
      quit_ = 1;
      return 1;  // WM_CLOSE does not destroy the window here; the run loop ends first
    case WM_PAINT:
      if (session_.mode == Preview) {
        windows_.PaintPreview(window);
        return 0;
      }
      break;
    case WM_ACTIVATEAPP:
      if (wParam == 0 && session_.mode != Test) return RequestQuit();
      break;
    case WM_SETCURSOR:
      if (session_.mode == Saver) return 1;  // the cursor stays hidden
      break;
    case WM_KEYDOWN:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (session_.mode != Test) return RequestQuit();
      break;
    case WM_SYSCOMMAND:
      // 1 low power, 2 off, -1 on: frames are drawn again when it is on.
      if (wParam == SC_MONITORPOWER) monitorOff_ = static_cast<std::intptr_t>(lParam) > 0;
      if (session_.mode == Saver && (wParam == SC_CLOSE || wParam == SC_NEXTWINDOW ||
                             wParam == SC_PREVWINDOW || wParam == SC_SCREENSAVE)) {
        return RequestQuit();
      }
      break;
    case WM_TIMER:
      if (wParam == 1) {
        windows_.EndPreviewPreLoop();
        KillTimer(window, 1);
      } else if (wParam == 7) {
        frameHost_.TickFramesPerSecond();
      }
      break;
    case WM_MOUSEMOVE:
      if (session_.mode != Preview && session_.settings.ExitOnMouseMove != 0) {
        --mouseMoveAllowance_;
        if (mouseMoveAllowance_ < 0) return RequestQuit();
      }
      break;
    case WM_POWERBROADCAST:
      if (wParam == PBT_APMSUSPEND && password_.verify == nullptr) return RequestQuit();
      break;
    case WM_USER:
      SetTimer(window, 1, 500, nullptr);
      break;
    default:
      break;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}
