// Settings values the settings tests compare against: the shipped defaults, and a whole-record
// comparison (every field, so a record mixing two saves is told apart).
#pragma once
#include <cstring>

#include "settings/registry_store.h"

inline SaverSettings ShippedDefaults() {
  SaverSettings s{};
  s.ShowFPS = 0;
  s.ExitOnMouseMove = 0;
  s.ShowTime = 1;
  s.Music = 1;
  s.SFX = 1;
  s.MusicVolume = 75;
  s.Width = 800;
  s.Height = 600;
  s.BitCount = 32;
  s.FSAA = 0;
  s.UseDesktopSettings = 1;
  s.DigClock_24H = 0;
  s.GmCntrl = 100;
  return s;
}

inline bool Same(const SaverSettings& a, const SaverSettings& b) {
  return std::memcmp(&a, &b, sizeof a) == 0;
}
