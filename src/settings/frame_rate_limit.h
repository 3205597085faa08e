// The frame-rate limit: at most this many frames a second are drawn; 0 draws as fast as the
// machine can (the frame loop's old behaviour). It lives beside the other settings (value
// "FrameRateLimit" of the settings key) but outside the settings record, whose layout is
// fixed. `--max-fps N` overrides it for one run. The render scale of a software renderer aims
// at the same budget, so a limit of 30 means 30 frames at the largest scale that holds them.
//
//   std::uint32_t fps = kFrameRateLimitDefault;
//   if (!ReadFrameRateLimit(fps)) { /* a stored value out of range: default kept */ }
//   WriteFrameRateLimit(fps);    // the dialog's OK
#pragma once
#include <cstdint>

#include "platform/os/types.h"

inline constexpr std::uint32_t kFrameRateLimitDefault = 30;
inline constexpr std::uint32_t kFrameRateLimitNone = 0;  // no limit
inline constexpr std::uint32_t kFrameRateLimitMax = 240;
inline constexpr const char kFrameRateLimitValue[] = "FrameRateLimit";

// Leaves `fps` as it is when nothing is stored (a missing key or value); false, `fps`
// unchanged, when the stored value is above kFrameRateLimitMax or not a DWORD (a damaged
// value is refused rather than guessed at). 0 is a stored choice: no limit. Never creates the
// settings file.
bool ReadFrameRateLimit(std::uint32_t& fps);
// ERROR_INVALID_PARAMETER, nothing written, for a value above the maximum; else the store's code.
LONG WriteFrameRateLimit(std::uint32_t fps);
