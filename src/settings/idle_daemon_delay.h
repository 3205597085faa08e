// The idle daemon's own delay: how long the desktop is idle before `--idle-daemon` starts the
// saver, in seconds. It lives beside the other settings (value "IdleDaemonDelaySeconds" of the
// settings key) but outside the settings record, whose layout is fixed. GNOME blanks and locks
// at its own idle-delay (300 s unless changed); the default starts the saver a minute earlier
// so that the garden is seen at all.
//
//   std::uint32_t seconds = kIdleDaemonDelayDefault;
//   if (!ReadIdleDaemonDelay(seconds)) { /* a stored value out of range: default kept */ }
//   WriteIdleDaemonDelay(seconds);    // the dialog's OK
//
// Seconds, not minutes, so a test (or a user who wants the garden at once) can ask for a few.
#pragma once
#include <cstdint>

#include "platform/os/types.h"

inline constexpr std::uint32_t kIdleDaemonDelayDefault = 240;  // 4 minutes
inline constexpr std::uint32_t kIdleDaemonDelayMin = 1;
inline constexpr std::uint32_t kIdleDaemonDelayMax = 24 * 60 * 60;  // a day
inline constexpr const char kIdleDaemonDelayValue[] = "IdleDaemonDelaySeconds";

// Leaves `seconds` as it is when nothing is stored (a missing key or value, or 0 as the store
// means "not stored"); false, `seconds` unchanged, when the stored value is outside
// kIdleDaemonDelayMin..Max (a hand-edited or damaged value is refused rather than guessed at).
// Never creates the settings file: the daemon that reads it only watches.
bool ReadIdleDaemonDelay(std::uint32_t& seconds);
// ERROR_INVALID_PARAMETER, nothing written, for a value out of range; else the store's code.
LONG WriteIdleDaemonDelay(std::uint32_t seconds);
