// Pictures without a screen on Windows' own Direct3D 8: a device needs a window, so it gets
// a hidden one, and draws windowed into a lockable back buffer of the picture's size that
// keeps its contents after Present (the copy swap effect), so the frame can be read back.
#include "platform/gfx/gfx_readback.h"

namespace {
constexpr char kOffscreenClass[] = "Marwick3DOffscreen";

HWND OffscreenWindow(UINT width, UINT height) {
  const HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSA wc{};
  wc.lpfnWndProc = DefWindowProcA;
  wc.hInstance = instance;
  wc.lpszClassName = kOffscreenClass;
  RegisterClassA(&wc);  // a second registration fails and changes nothing
  return CreateWindowExA(0, kOffscreenClass, "", WS_POPUP, 0, 0, static_cast<int>(width),
                         static_cast<int>(height), nullptr, nullptr, instance, nullptr);
}
}  // namespace

HRESULT CreateOffscreenDevice(IDirect3D8* d3d, UINT adapter, DWORD flags,
                              D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) {
  const HWND window = OffscreenWindow(params->BackBufferWidth, params->BackBufferHeight);
  if (window == nullptr) return D3DERR_NOTAVAILABLE;
  D3DDISPLAYMODE desktop{};
  if (FAILED(d3d->GetAdapterDisplayMode(adapter, &desktop))) return D3DERR_NOTAVAILABLE;
  params->Windowed = TRUE;
  params->hDeviceWindow = window;
  params->SwapEffect = D3DSWAPEFFECT_COPY;
  params->BackBufferCount = 1;
  params->FullScreen_RefreshRateInHz = 0;
  params->FullScreen_PresentationInterval = 0;
  params->Flags |= D3DPRESENTFLAG_LOCKABLE_BACKBUFFER;
  // A windowed back buffer takes a format the desktop can show.
  if (desktop.Format == D3DFMT_X8R8G8B8 || desktop.Format == D3DFMT_A8R8G8B8) {
    params->BackBufferFormat = desktop.Format;
  }
  const HRESULT hr = d3d->CreateDevice(adapter, D3DDEVTYPE_HAL, window, flags, params, device);
  if (FAILED(hr)) DestroyWindow(window);
  return hr;
}
