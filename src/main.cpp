// Process entry: the Linux front end turns argv and the environment into a launch decision,
// then the one application object starts up and runs.
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/os/clock.h"
#include "platform/os/process_signals.h"

#include "scene/clock_scene_saver.h"
#include "shell/launch_options.h"

#ifndef MARWICK_VERSION
#define MARWICK_VERSION "0.0.0"
#endif

int main(int argc, char** argv) {
  platform::IgnoreBrokenPipes();
  const LaunchOptions options =
      ParseLaunchOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
  if (!options.error.empty()) {
    std::fprintf(stderr, "marwick3d: %s\n\n%s", options.error.c_str(), LaunchUsage());
    return 2;
  }
  if (options.help) {
    std::fputs(LaunchUsage(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("marwick3d %s\n", MARWICK_VERSION);
    return 0;
  }

  // --at: the local clock starts there and runs on, in every mode.
  if (options.hasAt) platform::SetLocalTimeOverride(options.at);

  static ClockSceneSaver app;
  if (options.snapshot) {
    SnapshotRequest request = options.snapshotRequest;
    if (!options.seeded) request.seed = static_cast<std::uint32_t>(std::time(nullptr));
    app.SetRandomSeed(request.seed);
    return app.RunSnapshot(request);
  }
  app.StartUp(0, DecideLaunch(options));
  app.Run();
  return app.ExitCode();
}
