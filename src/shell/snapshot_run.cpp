// The picture run: the scene on a headless device, stepped by a clock that only moves when
// told to, rendered once and written as a PNG.
#include "shell/snapshot_run.h"

#include <cstdio>

#include "frame_host/device_options.h"
#include "frame_host/gamma.h"
#include "gpu_tables/texture_table.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/os/clock.h"
#include "platform/os/pending_file.h"
#include "platform/os/user_cache.h"
#include "settings/registry_store.h"
#include "shell/saver_shell.h"

int SaverShell::StartHeadless(std::uint32_t width, std::uint32_t height) {
  captions_.Load();
  InitDefaults();
  runLog_.SetEnabled(false);
  adapters_.captions = &captions_;
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (d3d == nullptr) {
    std::fprintf(stderr, "marwick3d: OpenGL could not start without a screen (EGL on Mesa is "
                         "needed)\n");
    return exitCode_ = 1;
  }
  if (adapters_.InitWith(d3d, &runLog_) != 0) {  // the list owns d3d from here
    std::fprintf(stderr, "marwick3d: no usable display adapter\n");
    return exitCode_ = 1;
  }

  // The user's settings, as a real run reads them; the size is the request's. A picture run
  // changes nothing but its picture: a fresh account keeps having no settings file.
  ReadWithoutCreatingKey();
  ReadSettings(settings_);
  ReadAppSettings();
  settings_.ShowFPS = 0;  // no frame rate exists for a picture made off-line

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
    return exitCode_ = 1;
  }
  g_textureTable.Init(d3d, device_, format, 0);
  g_vertexBuffers.Init(device_, 0);
  ApplyGamma(device_, settings_.GmCntrl);
  RestoreDeviceState(device_);
  DrawLoadingScreen(device_);  // also makes the screen quad the read-out draws with
  LoadDigitGlyphs(device_);
  return 0;
}

int SaverShell::RunSnapshot(const SnapshotRequest& request) {
  const std::string& path = request.path;
  if (path.empty() || request.width == 0 || request.height == 0) {
    std::fprintf(stderr, "marwick3d: a snapshot needs a file name and a size\n");
    return exitCode_ = 1;
  }
  // Whatever stops the file being written is said before the long load, not after it.
  std::string why;
  if (!platform::CheckNewFile(path, &why)) {
    std::fprintf(stderr, "marwick3d: cannot write %s: %s\n", path.c_str(), why.c_str());
    return exitCode_ = 1;
  }

  // The clock starts at --at (already pinned by the caller) or now, on a whole second, and
  // from here moves only by the frames below.
  SYSTEMTIME start{};
  GetLocalTime(&start);
  start.wMilliseconds = 0;
  if (!platform::SetLocalTimeOverride(start, /*frozen=*/true)) {
    std::fprintf(stderr, "marwick3d: the local time cannot be pinned\n");
    return exitCode_ = 1;
  }

  g_textureTable.cacheFolder = platform::UserCacheFolder();  // the same bytes with or without
  int result = StartHeadless(request.width, request.height);
  if (result == 0) {
    LoadScene(device_);
    AfterSceneLoad(device_);
    // The first frame after loading comes at once, as in the run loop; then whole frames.
    FrameMove(device_, 0.0f);
    const std::uint64_t steps = request.Steps();
    for (std::uint64_t i = 0; i < steps; ++i) {
      platform::AdvanceLocalTimeOverride(static_cast<DWORD>(SnapshotRequest::kStepMs));
      FrameMove(device_, SnapshotRequest::kStepMs);
    }
    Render(device_);

    GfxImage image;
    std::string error;
    if (ReadPresentedFrame(device_, &image) != D3D_OK) {
      std::fprintf(stderr, "marwick3d: the picture could not be read back from the device\n");
      result = 1;
    } else {
      // A screen shows no alpha; what the passes leave there is not part of the picture.
      for (std::uint32_t& pixel : image.pixels) pixel |= 0xFF000000u;
      // The old picture stays until the new one is whole.
      platform::PendingFile file;
      bool written = file.Open(path, &why);
      if (written && !WritePng(image, file.WritePath(), &error)) {
        // The writer names the file it wrote; the user named another.
        const std::string prefix = file.WritePath() + ": ";
        why = error.compare(0, prefix.size(), prefix) == 0 ? error.substr(prefix.size()) : error;
        written = false;
      }
      if (written) written = file.Commit(&why);
      if (!written) {
        std::fprintf(stderr, "marwick3d: cannot write %s: %s\n", path.c_str(), why.c_str());
        result = 1;
      } else {
        std::printf("marwick3d: wrote %s (%ux%u, %04u-%02u-%02u %02u:%02u:%02u + %llu x 40 ms, "
                    "seed %u)\n",
                    path.c_str(), request.width, request.height, start.wYear, start.wMonth,
                    start.wDay, start.wHour, start.wMinute, start.wSecond,
                    static_cast<unsigned long long>(steps), request.seed);
      }
    }
  }
  Shutdown();
  platform::ClearLocalTimeOverride();
  return exitCode_ = result;
}
