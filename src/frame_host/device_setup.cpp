// Creating the device from the adapter choice and the settings, with a conservative
// fallback, and preparing everything that lives on it.
#include "frame_host/device_options.h"
#include "frame_host/gamma.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/os/user_cache.h"
#include "platform/window/window.h"
#include "shell/saver_shell.h"

int SaverShell::SetUpDevice(HWND mainWindow) {
  IDirect3D8* d3d = adapters_.direct3d;
  if (d3d == nullptr || adapters_.count == 0) return 2;
  D3DDISPLAYMODE desktop{};
  const bool haveDesktop = d3d->GetAdapterDisplayMode(0, &desktop) == D3D_OK;
  if (!haveDesktop && settings_.UseDesktopSettings) {
    runLog_.Write("Cant get Desktop DisplayMode!");
    return 1;
  }

  presentParams_ = D3DPRESENT_PARAMETERS{};
  if (settings_.UseDesktopSettings) {
    RECT client{};
    GetClientRect(mainWindow, &client);
    presentParams_.BackBufferWidth = static_cast<UINT>(client.right - client.left);
    presentParams_.BackBufferHeight = static_cast<UINT>(client.bottom - client.top);
    presentParams_.BackBufferFormat =
        desktop.Format == D3DFMT_R8G8B8 ? D3DFMT_R5G6B5 : desktop.Format;
  } else {
    presentParams_.BackBufferWidth = adapters_.width;
    presentParams_.BackBufferHeight = adapters_.height;
    presentParams_.BackBufferFormat = adapters_.format;
  }
  presentParams_.BackBufferCount = 1;
  presentParams_.SwapEffect = D3DSWAPEFFECT_DISCARD;
  presentParams_.hDeviceWindow = 0;
  // Full-screen for the saver. The preview (a child of the host's window) and the test window
  // are smaller than the screen: a full-screen device there is refused by Direct3D (a child
  // window) or takes the whole display, so they draw windowed into their own window.
  presentParams_.Windowed = (mode_ == Preview || mode_ == Test) ? TRUE : FALSE;
  presentParams_.EnableAutoDepthStencil = TRUE;
  presentParams_.Flags = 0;
  presentParams_.FullScreen_RefreshRateInHz = 0;
  presentParams_.FullScreen_PresentationInterval = 0;

  const AdapterRecord& record = adapters_.Selected();
  const DeviceOptions options = ChooseDeviceOptions(d3d, record, presentParams_.BackBufferFormat,
                                                    record.selectedMultisample);
  presentParams_.AutoDepthStencilFormat = options.depthFormat;
  presentParams_.MultiSampleType = options.multisample;
  const DWORD flags = options.behaviour;

  device_ = nullptr;
  if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, mainWindow, flags, &presentParams_, &device_) != D3D_OK) {
    runLog_.Write("Cant create HAL D3D_Device, try use safe mode.");
    presentParams_.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParams_.AutoDepthStencilFormat = D3DFMT_D16;
    presentParams_.BackBufferFormat = D3DFMT_R5G6B5;
    presentParams_.BackBufferWidth = 640;
    presentParams_.BackBufferHeight = 480;
    device_ = nullptr;
    if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, mainWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                          &presentParams_, &device_) != D3D_OK) {
      device_ = nullptr;
      runLog_.Write("Cant create any HAL D3D_Device!");
      return 2;
    }
  }

  g_textureTable.cacheFolder = platform::UserCacheFolder();
  g_textureTable.Init(d3d, device_, presentParams_.BackBufferFormat, mainWindow);
  g_vertexBuffers.Init(device_, mainWindow);
  ApplyGamma(device_, settings_.GmCntrl);
  runLog_.Write("Create D3D_Device Complete");
  RestoreDeviceState(device_);
  runLog_.Write("Init D3D_Device Complete");
  DrawLoadingScreen(device_);
  return 0;
}
