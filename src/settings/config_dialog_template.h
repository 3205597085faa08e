// The configuration dialog (template 2003) and the About box (template 235): control ids,
// positions in dialog units and the caption key of each control.
#pragma once
#include <cstddef>

#include "platform/ui/dialog_template.h"

namespace config_ids {
inline constexpr int kOk = 1;
inline constexpr int kCancel = 2;
inline constexpr int kModeList = 1011;
inline constexpr int kUseDesktopSettings = 1012;
inline constexpr int kVolume = 1020;
inline constexpr int kMusic = 1021;
inline constexpr int kSfx = 1022;
inline constexpr int kVolumeLabel = 1023;
inline constexpr int kShowTime = 1043;
inline constexpr int kShowFps = 1044;
inline constexpr int kExitOnMouseMove = 1045;
inline constexpr int kGamma = 1046;
inline constexpr int kAntialiasingList = 1047;
inline constexpr int kVisit = 1061;
inline constexpr int kAbout = 1062;
inline constexpr int kRestoreDefaults = 1063;
inline constexpr int kGammaLabel = 1106;
inline constexpr int kClock24h = 1110;
inline constexpr int kClock12h = 1111;
inline constexpr int kFirstAboutLine = 1117;  // ... 1123, seven lines
// The idle daemon's delay (GNOME): marked notOnWindows, so the Windows resource (dialog_rc)
// has no such control, and the dialog leaves the setting alone there.
inline constexpr int kIdleDelayLabel = 1137;
inline constexpr int kIdleDelayList = 1138;
// The frame-rate limit (frame_rate_limit.h), on every system.
inline constexpr int kFrameRateLabel = 1139;
inline constexpr int kFrameRateList = 1140;
}  // namespace config_ids

inline constexpr int kConfigDialogTemplateId = 2003;
inline constexpr int kAboutBoxTemplateId = 235;
inline constexpr int kConfigPictureBitmap = 434;
inline constexpr int kAboutPictureBitmap = 437;

// A control of the configuration dialog and the caption key its text comes from
// (null: none; the About button shows its caption followed by "...").
struct ConfigControlCaption {
  int id;
  const char* captionKey;
};

const DialogTemplate& ConfigDialogTemplate();
const DialogTemplate& AboutBoxTemplate();

// Every captioned control of template 2003, in template order.
const ConfigControlCaption* ConfigDialogCaptions(std::size_t& count);
