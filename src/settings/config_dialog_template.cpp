#include "settings/config_dialog_template.h"

#include <iterator>

namespace {
using K = DialogItemKind;
using namespace config_ids;

constexpr DialogItem kConfigItems[] = {
    {1127, K::GroupBox, 8, 4, 191, 44},
    {kModeList, K::DropDownList, 14, 15, 178, 74},
    {kUseDesktopSettings, K::CheckBox, 14, 32, 180, 10},
    {1128, K::GroupBox, 8, 50, 191, 43},
    {kVolumeLabel, K::Label, 13, 62, 48, 8},
    {kVolume, K::Trackbar, 68, 61, 128, 13},
    {kMusic, K::CheckBox, 14, 76, 75, 11},
    {kSfx, K::CheckBox, 94, 77, 99, 9},
    {1129, K::GroupBox, 7, 96, 233, 79},
    // Four rows a little closer than the three used to be, so the frame-rate limit fits in
    // the group on every system and the Linux-only GNOME delay below it.
    {kGammaLabel, K::Label, 14, 109, 80, 8},
    {kGamma, K::Trackbar, 95, 108, 140, 12},
    {1135, K::Label, 13, 127, 81, 8},
    {kAntialiasingList, K::DropDownList, 99, 125, 87, 51},
    {kFrameRateLabel, K::Label, 13, 143, 84, 8},
    {kFrameRateList, K::DropDownList, 99, 141, 87, 90},
    {1134, K::GroupBox, 245, 96, 96, 79},
    {kShowFps, K::CheckBox, 252, 109, 81, 10},
    {kShowTime, K::CheckBox, 252, 125, 83, 10},
    {kClock24h, K::RadioButton, 263, 136, 64, 10},
    {kClock12h, K::RadioButton, 263, 147, 66, 10},
    {kExitOnMouseMove, K::CheckBox, 252, 157, 80, 12},
    // In the graphics group's empty bottom row; after the check boxes in the Tab order, so
    // the keys that walk the Windows dialog walk this one the same way.
    {kIdleDelayLabel, K::Label, 13, 159, 84, 8, 0, true},
    {kIdleDelayList, K::DropDownList, 99, 157, 87, 90, 0, true},
    {1131, K::GroupBox, 8, 177, 333, 26},
    {1132, K::Label, 14, 188, 196, 8},
    {kVisit, K::PushButton, 214, 185, 59, 13},
    {kAbout, K::PushButton, 278, 185, 59, 13},
    {-1, K::Picture, 207, 5, 128, 89, kConfigPictureBitmap},
    {kRestoreDefaults, K::PushButton, 12, 235, 78, 13},
    {kOk, K::DefaultButton, 214, 235, 59, 13},
    {kCancel, K::PushButton, 278, 235, 59, 13},
};

constexpr DialogItem kAboutItems[] = {
    {-1, K::GroupBox, 6, 0, 221, 94},
    {-1, K::Picture, 169, 11, 49, 46, kAboutPictureBitmap},
    {kOk, K::DefaultButton, 169, 70, 50, 14},
    {kFirstAboutLine + 0, K::CenteredLabel, 7, 12, 156, 8},
    {kFirstAboutLine + 1, K::CenteredLabel, 7, 23, 156, 8},
    {kFirstAboutLine + 2, K::CenteredLabel, 7, 34, 156, 8},
    {kFirstAboutLine + 3, K::CenteredLabel, 7, 45, 156, 8},
    {kFirstAboutLine + 4, K::CenteredLabel, 7, 56, 156, 8},
    {kFirstAboutLine + 5, K::CenteredLabel, 7, 67, 156, 8},
    {kFirstAboutLine + 6, K::CenteredLabel, 7, 78, 156, 8},
};

constexpr ConfigControlCaption kCaptions[] = {
    {1127, "video_mode_selection"},
    {kUseDesktopSettings, "use_desktop_settings"},
    {1128, "sound_control"},
    {kVolumeLabel, "master_volume:"},
    {kMusic, "enable_music"},
    {kSfx, "enable_sfx"},
    {1129, "graphics"},
    {kGammaLabel, "gamma_control:"},
    {1135, "fullscreen_antialiasing"},
    {1134, "misc_options"},
    {kShowFps, "show_fps"},
    {kShowTime, "show_time"},
    {kClock24h, "24h_style"},
    {kClock12h, "12h_style"},
    {kExitOnMouseMove, "exit_on_mouse_move"},
    {1131, "products"},
    {1132, "visit_our_official_web-site_for_more_great_3d_screensavers"},
    {kVisit, "visit..."},
    {kAbout, "about"},
    {kRestoreDefaults, "restore_defaults"},
    {kOk, "ok"},
    {kCancel, "cancel"},
};

constexpr DialogTemplate kConfigTemplate{kConfigDialogTemplateId, 350, 255, kConfigItems,
                                 std::size(kConfigItems)};
constexpr DialogTemplate kAboutTemplate{kAboutBoxTemplateId, 233, 102, kAboutItems,
                                std::size(kAboutItems)};
}  // namespace

const DialogTemplate& ConfigDialogTemplate() { return kConfigTemplate; }
const DialogTemplate& AboutBoxTemplate() { return kAboutTemplate; }

const ConfigControlCaption* ConfigDialogCaptions(std::size_t& count) {
  count = std::size(kCaptions);
  return kCaptions;
}
