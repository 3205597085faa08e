#include "process_entry.h"

#include <cstdio>
#include <ctime>

#include "platform/gfx/gfx_scene_picture.h"
#include "platform/os/clock.h"
#include "platform/os/user_report.h"
#include "scene/clock_scene.h"
#include "shell/launch_options.h"
#include "shell/saver_shell.h"

#ifndef MARWICK_VERSION
#define MARWICK_VERSION "0.0.0"
#endif

int RunProcess(HINSTANCE instance, const LaunchOptions& options) {
  if (!options.error.empty()) {
    platform::TellUserError(options.error + "\n\n" + LaunchUsage());
    return 2;
  }
  if (!options.notice.empty()) std::fprintf(stderr, "marwick3d: %s\n", options.notice.c_str());
  if (options.help) {
    platform::TellUser(LaunchUsage());
    return 0;
  }
  if (options.stop) {  // the Linux entry handles it; Windows hosts end a saver themselves
    platform::TellUserError("--stop ends a saver that a Linux idle tool started\n\n" + LaunchUsage());
    return 2;
  }
  if (options.version) {
    platform::TellUser(std::string("marwick3d ") + MARWICK_VERSION + "\n");
    return 0;
  }

  // --at: the local clock starts there and runs on, in every mode.
  if (options.hasAt) platform::SetLocalTimeOverride(options.at);

  // Both live until the process ends: the window procedure may reach the shell until then.
  static ClockScene scene;
  static SaverShell app(scene);
  if (options.snapshot) {
    SnapshotRequest request = options.snapshotRequest;
    if (!options.seeded) request.seed = static_cast<std::uint32_t>(std::time(nullptr));
    scene.SetRandomSeed(request.seed);
    return app.RunSnapshot(request);
  }
  // Pictures are drawn at full size; a saver on a software renderer adapts (gfx_scene_picture.h).
  SetRenderScaleSetting(options.renderScale);
  app.StartUp(instance, DecideLaunch(options));
  app.Run();
  return app.ExitCode();
}
