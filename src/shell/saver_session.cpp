#include "shell/saver_session.h"

#include "platform/os/text_encoding.h"
#include "platform/ui/window_title_lookup.h"
#include "platform/window/messages.h"
#include "shell/saver_window_class.h"

namespace {
constexpr bool kLogSwitch = false;  // no run log in this product
}  // namespace

SaverSession::SaverSession() {
  defaultsTable.LoadDefaultsFile();
  std::uint8_t useBumpWaterDefault = 0;  // the scene's own setting: it reads it itself
  ApplyDefaults(defaultsTable, defaults, useBumpWaterDefault);
  settings = defaults;
}

void SaverSession::Begin(HINSTANCE instanceHandle, const LaunchDecision& launch) {
  captions.Load();
  instance = instanceHandle;
  mode = launch.mode;
  hostWindow = launch.hostWindow;
  hosted = launch.hosted;
  showFps = launch.fps;
  maxFps = launch.maxFps;
  if (launch.delayMicroseconds >= 0) {
    frameDelayMs = launch.delayMicroseconds / 1000 > 2 ? launch.delayMicroseconds / 1000 : 2;
  }
  log.SetEnabled(kLogSwitch);
  if (mode == Preview || mode == Saver || mode == Test) {
    log.Open("Saver_Log.txt");
  } else if (mode == Config) {
    log.Open("Config_Log.txt");
  }
}

bool SaverSession::AnotherInstanceRuns() const {
  if (hosted) return false;
  // Check 1: a window of the saver's class.
  if (FindWindowA(kSaverWindowClass, nullptr) != 0) return true;
  // Check 2: an open configuration dialog, found by its title.
  return platform::FindTopLevelWindowByTitle(
             platform::Cp1251ToUtf8(captions.Find("screensaver_configuration")).c_str()) != 0;
}
