// SaverSession: what a run is. How it was launched (mode, host window, hosting, -fps,
// -delay), the settings and their defaults, the captions, the run log, and whether this
// instance may run at all (the two single-instance checks).
#pragma once
#include <cstdint>

#include "diagnostics/run_log.h"
#include "platform/os/types.h"
#include "settings/defaults_table.h"
#include "settings/saver_settings.h"
#include "settings/ui_text_table.h"
#include "shell/launch_options.h"
#include "shell/saver_mode.h"

class SaverSession {
 public:
  // The defaults file read; the settings at their defaults until the store is read.
  SaverSession();

  // Takes the launch decision and opens the run log of the mode (switched off in this
  // product). The captions are loaded first: every message of the run needs them.
  void Begin(HINSTANCE instance, const LaunchDecision& launch);
  // Another saver runs (a window of the saver's class), or its configuration dialog is
  // open. A hosted run is its host's business and is never refused.
  bool AnotherInstanceRuns() const;

  SaverMode mode = Config;
  HWND hostWindow = 0;
  bool hosted = false;
  HINSTANCE instance = 0;
  bool showFps = false;   // -fps: show the frames-per-second read-out
  int frameDelayMs = 2;   // the pause after a frame (-delay may lengthen it)
  int maxFps = -1;        // --max-fps; -1: the stored frame-rate limit

  DefaultsTable defaultsTable;
  SaverSettings defaults{};
  SaverSettings settings{};
  UiTextTable captions;
  RunLog log;
};
