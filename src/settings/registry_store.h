// Loading and saving the user's settings in the per-user store, under one key of
// HKEY_CURRENT_USER, as fourteen 32-bit values. Booleans are stored as 2 (true) and 1
// (false) so that 0, like a missing value, means "not stored": such a value leaves the
// setting in memory (the default) as it was.
//
//   ReadSettings(settings);            // before a run, and when the dialog opens
//   WriteSettings(settings);           // only when the dialog closes with OK
//
// A key that cannot be opened leaves the settings as they were (reading, silently) or unsaved
// (writing: a "Warning!" box says where and why, and that the old settings are kept, since the
// user asked for the save). Nothing read is range-checked here; the mode selection
// and the dialog's controls deal with odd values.
#pragma once
#include <cstdint>

#include "platform/os/types.h"
#include "settings/saver_settings.h"

inline constexpr const char kSettingsKeyPath[] = "Software\\Orvex Studio\\Marwick 3D Screensaver";

// Reads, in this order: ShowFPS, DigClock_24H, GmCntrl, ShowTime, ExitOnMouseMove, SFX,
// Music, MusicVolume, UseDesktopSettings, Height, Width, BitCount, FSAA. GmCntrl keeps the
// low 8 bits of a non-zero value (356 reads as 100).
void ReadSettings(SaverSettings& settings);
// Writes, in this order: ShowFPS, DigClock_24H, ShowTime, ExitOnMouseMove, SFX, Music,
// UseDesktopSettings, GmCntrl, Height, Width, BitCount, FSAA, MusicVolume; then flushes.
// False when they could not be saved (the user has been told).
bool WriteSettings(const SaverSettings& settings);

// From now on the reads open the key only where it exists, so that a run which must change
// nothing but its own output (the picture run) leaves a fresh account without a settings
// file; what they read is the same, since a missing key holds no values.
void ReadWithoutCreatingKey();

// The clock scene's own value UseBumpWater (2 / 1). Return the store's error code
// (0 on success); a failed read leaves `useBumpWater` as it was.
LONG ReadUseBumpWater(std::uint8_t& useBumpWater);
LONG WriteUseBumpWater(std::uint8_t useBumpWater);
