// The picture run: the scene on a headless device, stepped by a clock that only moves when
// told to, rendered once and written as a PNG.
#include "shell/snapshot_run.h"

#include <cstdio>

#include "gpu_tables/texture_table.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/os/clock.h"
#include "platform/os/pending_file.h"
#include "platform/os/user_cache.h"
#include "settings/registry_store.h"
#include "shell/saver_shell.h"

int SaverShell::StartHeadless(std::uint32_t width, std::uint32_t height) {
  session_.captions.Load();
  scene_.InitDefaults(session_.defaultsTable);
  session_.log.SetEnabled(false);
  frameHost_.adapters().captions = &session_.captions;
  IDirect3D8* d3d = Direct3DCreate8(D3D_SDK_VERSION);
  if (d3d == nullptr) {
    std::fprintf(stderr, "marwick3d: OpenGL could not start without a screen (EGL on Mesa is "
                         "needed)\n");
    return exitCode_ = 1;
  }
  // The user's settings, as a real run reads them; the size is the request's. A picture run
  // changes nothing but its picture: a fresh account keeps having no settings file.
  ReadWithoutCreatingKey();
  ReadSettings(session_.settings);
  scene_.ReadAppSettings();
  session_.settings.ShowFPS = 0;  // no frame rate exists for a picture made off-line
  if (frameHost_.SetUpHeadless(d3d, width, height) != 0) return exitCode_ = 1;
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
    IDirect3DDevice8* device = frameHost_.device();
    scene_.Load(device, SceneContextNow());
    // The first frame after loading comes at once, as in the run loop; then whole frames.
    frameHost_.UpdateScene(0.0f);
    const std::uint64_t steps = request.Steps();
    for (std::uint64_t i = 0; i < steps; ++i) {
      platform::AdvanceLocalTimeOverride(static_cast<DWORD>(SnapshotRequest::kStepMs));
      frameHost_.UpdateScene(SnapshotRequest::kStepMs);
    }
    frameHost_.DrawFrame();

    GfxImage image;
    std::string error;
    if (ReadPresentedFrame(device, &image) != D3D_OK) {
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
