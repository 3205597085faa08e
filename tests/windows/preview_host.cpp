// The Display control panel's part in the preview test, for Windows (cross-built):
//   preview_host SCR SECONDS [MORE ARGUMENTS]
// opens a 320 x 240 window titled "Marwick preview host", starts "SCR /p HWND ..." with its
// window's number, waits for the saver's window in its own (up to 120 s: Wine on a busy
// machine starts slowly) and prints "preview up" (or "preview missing"), keeps its messages
// flowing for SECONDS seconds more (the test sends input in that time), then prints what it
// saw and closes its window, as the panel does when the user leaves it, and waits up to 30 s
// for the saver to end:
//   child 1 size 320x240 running 1 exit 0 centre 3c8a2e
// (centre: the pixel at the middle of the preview picture, 0xBBGGRR as GDI reads it).
// Exit status 0 when the saver was started, 1 otherwise.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
LRESULT CALLBACK HostProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(window, message, wParam, lParam);
}

void Pump(DWORD milliseconds) {
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < milliseconds) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
}
}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: preview_host SCR SECONDS [MORE ARGUMENTS]\n", stderr);
    return 2;
  }
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = HostProc;
  wc.hInstance = instance;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH));
  wc.lpszClassName = "MarwickPreviewHost";
  RegisterClassA(&wc);
  RECT r{0, 0, 320, 240};
  // Clipping its children, as a host of a preview must, so its own painting never covers the
  // preview.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_VISIBLE | WS_CLIPCHILDREN;
  AdjustWindowRect(&r, style, FALSE);
  const HWND host = CreateWindowExA(0, wc.lpszClassName, "Marwick preview host", style, 0, 0,
                                    r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                    instance, nullptr);
  if (host == nullptr) return 1;

  std::string command = std::string("\"") + argv[1] + "\" /p " +
                        std::to_string(reinterpret_cast<std::uintptr_t>(host));
  for (int i = 3; i < argc; ++i) command += std::string(" \"") + argv[i] + "\"";
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION saver{};
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &saver)) {
    std::printf("saver not started (error %lu)\n", GetLastError());
    return 1;
  }
  HWND child = nullptr;
  const DWORD start = GetTickCount();
  while (child == nullptr && GetTickCount() - start < 120000) {
    Pump(100);
    child = FindWindowExA(host, nullptr, "Marwick 3D SS", nullptr);
  }
  std::printf("preview %s\n", child != nullptr ? "up" : "missing");
  std::fflush(stdout);
  if (child != nullptr) Pump(static_cast<DWORD>(std::atoi(argv[2])) * 1000);
  child = FindWindowExA(host, nullptr, "Marwick 3D SS", nullptr);
  RECT area{};
  if (child != nullptr) GetClientRect(child, &area);
  // What the preview shows at its centre (the picture there, not the host's grey).
  COLORREF centre = CLR_INVALID;
  if (child != nullptr) {
    HDC dc = GetDC(child);
    centre = GetPixel(dc, 155 / 2, 115 / 2);
    ReleaseDC(child, dc);
  }
  DWORD code = 0;
  GetExitCodeProcess(saver.hProcess, &code);
  const bool running = code == STILL_ACTIVE;
  DestroyWindow(host);
  Pump(100);
  const DWORD waited = WaitForSingleObject(saver.hProcess, 30000);
  GetExitCodeProcess(saver.hProcess, &code);
  std::printf("child %d size %ldx%ld running %d exit %ld centre %06lx\n",
              child != nullptr ? 1 : 0, area.right - area.left, area.bottom - area.top,
              running ? 1 : 0, waited == WAIT_OBJECT_0 ? static_cast<long>(code) : -1L,
              static_cast<unsigned long>(centre));
  std::fflush(stdout);
  return 0;
}
