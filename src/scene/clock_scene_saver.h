// ClockSceneSaver: the garden-clock application on top of SaverShell. It owns every scene
// object by value for the life of the process.
#pragma once
#include <cstdint>

#include "shell/saver_shell.h"

class ClockSceneSaver : public SaverShell {
 public:
  ClockSceneSaver();

  void InitDefaults() override;

  std::uint8_t useBumpWater() const { return useBumpWater_; }

 private:
  std::uint8_t useBumpWater_ = 0;  // loaded, saved and restored; nothing in the scene reads it
};
