// The user's settings record. Copied as a whole; field order and widths are fixed because
// the defaults record, the current settings and the store all share this layout.
#pragma once
#include <cstdint>

struct SaverSettings {
  std::int32_t ShowFPS;             // 0/1: frames-per-second read-out
  std::int32_t ExitOnMouseMove;     // 0/1: a mouse movement ends the saver
  std::int32_t ShowTime;            // 0/1: digital time read-out
  std::int32_t Music;               // 0/1
  std::int32_t SFX;                 // 0/1
  std::int32_t MusicVolume;         // percent, 1-100
  std::int32_t Width;               // full-screen mode, pixels
  std::int32_t Height;
  std::int32_t BitCount;            // 16 or 32
  std::int32_t FSAA;                // 0 = none, else samples (2-16)
  std::int32_t UseDesktopSettings;  // 0/1: use the desktop's mode instead of Width/Height/BitCount
  std::uint8_t DigClock_24H;        // 1 = 24-hour read-out, 0 = 12-hour
  std::uint8_t GmCntrl;             // gamma in percent, 100 = unchanged
};
static_assert(sizeof(SaverSettings) == 48, "the settings record is 48 bytes");
