// Creating the device from the adapter choice and the settings, with a conservative
// fallback, and preparing everything that lives on it.
#include "frame_host/device_options.h"
#include "frame_host/gamma.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/os/user_cache.h"
#include "platform/window/window.h"
#include "diagnostics/run_log.h"
#include "frame_host/frame_host.h"
#include "platform/gfx/gfx_readback.h"
#include "settings/saver_settings.h"
#include <cstdio>

int FrameHost::SetUpDevice(HWND mainWindow, bool windowed) {
  IDirect3D8* d3d = adapters_.direct3d;
  if (d3d == nullptr || adapters_.count == 0) return 2;
  D3DDISPLAYMODE desktop{};
  const bool haveDesktop = d3d->GetAdapterDisplayMode(0, &desktop) == D3D_OK;
  if (!haveDesktop && settings_.UseDesktopSettings) {
    log_.Write("Cant get Desktop DisplayMode!");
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
  presentParams_.Windowed = windowed ? TRUE : FALSE;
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
    log_.Write("Cant create HAL D3D_Device, try use safe mode.");
    presentParams_.MultiSampleType = D3DMULTISAMPLE_NONE;
    presentParams_.AutoDepthStencilFormat = D3DFMT_D16;
    presentParams_.BackBufferFormat = D3DFMT_R5G6B5;
    presentParams_.BackBufferWidth = 640;
    presentParams_.BackBufferHeight = 480;
    device_ = nullptr;
    if (d3d->CreateDevice(0, D3DDEVTYPE_HAL, mainWindow, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                          &presentParams_, &device_) != D3D_OK) {
      device_ = nullptr;
      log_.Write("Cant create any HAL D3D_Device!");
      return 2;
    }
  }

  g_textureTable.cacheFolder = platform::UserCacheFolder();
  SetUpTables(d3d, mainWindow);
  log_.Write("Init D3D_Device Complete");
  DrawLoadingScreen(device_);
  return 0;
}

void FrameHost::SetUpTables(IDirect3D8* d3d, HWND window) {
  g_textureTable.Init(d3d, device_, presentParams_.BackBufferFormat, window);
  g_vertexBuffers.Init(device_, window);
  ApplyGamma(device_, settings_.GmCntrl);
  log_.Write("Create D3D_Device Complete");
  scene_.RestoreDeviceState(device_);
}

int FrameHost::SetUpHeadless(IDirect3D8* d3d, std::uint32_t width, std::uint32_t height) {
  if (adapters_.InitWith(d3d, &log_) != 0) {  // the list owns d3d from here
    std::fprintf(stderr, "marwick3d: no usable display adapter\n");
    return 1;
  }
  presentParams_ = D3DPRESENT_PARAMETERS{};
  presentParams_.BackBufferWidth = width;
  presentParams_.BackBufferHeight = height;
  presentParams_.BackBufferFormat = D3DFMT_X8R8G8B8;
  presentParams_.BackBufferCount = 1;
  presentParams_.SwapEffect = D3DSWAPEFFECT_DISCARD;
  presentParams_.hDeviceWindow = 0;
  presentParams_.Windowed = FALSE;
  presentParams_.EnableAutoDepthStencil = TRUE;
  const D3DFORMAT format = presentParams_.BackBufferFormat;
  const DeviceOptions options = ChooseDeviceOptions(
      d3d, adapters_.Selected(), format, static_cast<D3DMULTISAMPLE_TYPE>(settings_.FSAA));
  presentParams_.AutoDepthStencilFormat = options.depthFormat;
  presentParams_.MultiSampleType = options.multisample;
  const DWORD flags = options.behaviour;

  device_ = nullptr;
  if (CreateOffscreenDevice(d3d, D3DADAPTER_DEFAULT, flags, &presentParams_, &device_) !=
      D3D_OK) {
    device_ = nullptr;
    std::fprintf(stderr, "marwick3d: no %ux%u device could be created without a screen\n",
                 width, height);
    return 1;
  }
  SetUpTables(d3d, 0);
  DrawLoadingScreen(device_);  // also makes the screen quad the read-out draws with
  LoadDigitGlyphs();
  return 0;
}
