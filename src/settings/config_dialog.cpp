#include "settings/config_dialog.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/os/message_box.h"
#include "platform/os/settings_store.h"
#include "platform/os/url_opener.h"
#include "settings/about_box.h"
#include "settings/config_dialog_hooks.h"
#include "settings/config_dialog_template.h"
#include "settings/defaults_table.h"
#include "settings/dialog_list_filler.h"
#include "settings/frame_rate_limit.h"
#include "settings/idle_daemon_delay.h"
#include "settings/registry_store.h"
#include "settings/ui_text_table.h"
#include "diagnostics/run_log.h"

using namespace config_ids;

int ConfigDialog::Show(HWND owner) {
  return c_.runner->RunModal(ConfigDialogTemplate(), owner, *this);
}

std::string ConfigDialog::GammaLabel(int value) const {
  return c_.captions->Find("gamma_control:") + " " + std::to_string(value) + "%";
}

void ConfigDialog::Log(const char* line) {
  if (c_.log != nullptr) c_.log->Write(line);
}

void ConfigDialog::CloseLog() {
  if (c_.log != nullptr) c_.log->Close();
}

LRESULT ConfigDialog::OnMessage(DialogControls& dialog, UINT message, WPARAM wParam,
                                LPARAM lParam) {
  LRESULT handled = 0;
  if (message == WM_INITDIALOG) {
    InitDialog(dialog);
    handled = 1;
  } else if (message == WM_HSCROLL) {
    const UINT code = LowWord(wParam);
    // Line steps (arrow keys) move the trackbar only; the settings follow pages and drags.
    if (code == TB_PAGEUP || code == TB_PAGEDOWN || code == TB_THUMBTRACK) {
      ReadTrackbars(dialog);
      handled = 1;
    }
  } else if (message == WM_COMMAND) {
    handled = Command(dialog, static_cast<int>(LowWord(wParam)), HighWord(wParam)) ? 1 : 0;
  }
  const LRESULT app = c_.hooks->AppDialogProc(dialogWindow_, message, wParam, lParam);
  return handled != 0 ? handled : app;
}

void ConfigDialog::InitDialog(DialogControls& dialog) {
  dialogWindow_ = dialog.Handle();
  dialog.SetTitle(c_.captions->Find("screensaver_configuration"));
  ReadSettings(*c_.settings);
  idleDelay_ = kIdleDaemonDelayDefault;
  ReadIdleDaemonDelay(idleDelay_);  // a value out of range: the default is shown
  frameRateLimit_ = kFrameRateLimitDefault;
  ReadFrameRateLimit(frameRateLimit_);  // likewise
  c_.hooks->ResetAppSettings();
  c_.hooks->ReadAppSettings();
  Log("Read settings from reg complete.");
  SelectModeLists(dialog);
  Log("Video mode controls init complete.");
  c_.hooks->UpdateAppControls(dialogWindow_);
  Log("Dialog controls init complete.");
  FillControls(dialog);
  Log("Def Dialog controls init complete.");
  Log("Create Config Window complete.");
}

void ConfigDialog::SelectModeLists(DialogControls& dialog) {
  SaverSettings& s = *c_.settings;
  c_.lists->SelectMode(static_cast<std::uint32_t>(s.Width), static_cast<std::uint32_t>(s.Height),
                       s.BitCount, s.FSAA);
  const DialogModeSelection chosen = c_.lists->Selection();
  s.Width = static_cast<std::int32_t>(chosen.width);
  s.Height = static_cast<std::int32_t>(chosen.height);
  s.BitCount = chosen.bitCount;
  s.FSAA = chosen.multisampleType;
  c_.lists->FillDialogLists(dialog);
}

void ConfigDialog::FillControls(DialogControls& dialog) {
  const SaverSettings& s = *c_.settings;
  std::size_t count = 0;
  const ConfigControlCaption* captions = ConfigDialogCaptions(count);
  for (std::size_t i = 0; i < count; ++i) {
    std::string text = c_.captions->Find(captions[i].captionKey);
    if (captions[i].id == kAbout) text += "...";
    dialog.SetText(captions[i].id, text);
  }
  dialog.SetText(kGammaLabel, GammaLabel(100));

  if (!buttonsLifted_) {
    buttonsLifted_ = true;
    for (int id : {kOk, kCancel, kRestoreDefaults}) {
      DialogRect r = dialog.GetRect(id);
      r.y -= kBottomButtonsLift;
      dialog.Show(id, false);
      dialog.Move(id, r);
      dialog.Show(id, true);
    }
    const DialogRect size = dialog.DialogSize();
    dialog.ResizeDialog(size.width, size.height - kBottomButtonsLift);
  }

  dialog.SetCheck(kShowFps, s.ShowFPS != 0);
  dialog.SetCheck(kShowTime, s.ShowTime != 0);
  dialog.SetCheck(kExitOnMouseMove, s.ExitOnMouseMove != 0);
  dialog.SetCheck(kSfx, s.SFX != 0);
  dialog.SetCheck(kMusic, s.Music != 0);
  dialog.SetCheck(kUseDesktopSettings, s.UseDesktopSettings != 0);
  dialog.SetCheck(kClock24h, s.DigClock_24H == 1);
  dialog.SetCheck(kClock12h, s.DigClock_24H != 1);
  EnableClockStyle(dialog);

  dialog.SetTrackbarRange(kGamma, 10, 200);
  dialog.SetTrackbarPos(kGamma, s.GmCntrl);
  dialog.SetTrackbarPageSize(kGamma, 1);
  dialog.SetText(kGammaLabel, GammaLabel(s.GmCntrl));

  dialog.Enable(kModeList, s.UseDesktopSettings == 0);

  dialog.SetTrackbarRange(kVolume, 1, 100);
  dialog.SetTrackbarPos(kVolume, s.MusicVolume);
  dialog.SetTrackbarPageSize(kVolume, 10);
  EnableVolume(dialog);
  FillIdleDelay(dialog);
  FillFrameRateLimit(dialog);
}

// "No limit" first, then the usual rates; a stored rate that is not one of them (written by
// hand) is shown in its place in the order rather than replaced.
void ConfigDialog::FillFrameRateLimit(DialogControls& dialog) {
  dialog.SetText(kFrameRateLabel, "Frame rate limit:");
  std::vector<std::uint32_t> choices = {kFrameRateLimitNone, 15, 20, 24, 30, 40, 50, 60};
  if (std::find(choices.begin(), choices.end(), frameRateLimit_) == choices.end()) {
    choices.insert(std::upper_bound(choices.begin(), choices.end(), frameRateLimit_),
                   frameRateLimit_);
  }
  dialog.ComboReset(kFrameRateList);
  for (std::uint32_t fps : choices) {
    const std::string text = fps == kFrameRateLimitNone ? "No limit" : std::to_string(fps) + " fps";
    const int index = dialog.ComboAddString(kFrameRateList, text);
    dialog.ComboSetItemData(kFrameRateList, index, static_cast<std::intptr_t>(fps));
    if (fps == frameRateLimit_) dialog.ComboSetCurSel(kFrameRateList, index);
  }
}

// The usual choices in minutes, and the stored value among them when it is not one (a delay
// in seconds written by hand).
void ConfigDialog::FillIdleDelay(DialogControls& dialog) {
  dialog.SetText(kIdleDelayLabel, "Start on GNOME after:");
  std::vector<std::uint32_t> choices;
  for (std::uint32_t minutes : {1u, 2u, 3u, 4u, 5u, 7u, 10u, 15u, 20u, 30u, 45u, 60u}) {
    choices.push_back(minutes * 60);
  }
  if (std::find(choices.begin(), choices.end(), idleDelay_) == choices.end()) {
    choices.insert(std::upper_bound(choices.begin(), choices.end(), idleDelay_), idleDelay_);
  }
  dialog.ComboReset(kIdleDelayList);
  for (std::uint32_t seconds : choices) {
    const std::string text = seconds % 60 == 0 ? std::to_string(seconds / 60) + " min"
                                               : std::to_string(seconds) + " s";
    const int index = dialog.ComboAddString(kIdleDelayList, text);
    dialog.ComboSetItemData(kIdleDelayList, index, static_cast<std::intptr_t>(seconds));
    if (seconds == idleDelay_) dialog.ComboSetCurSel(kIdleDelayList, index);
  }
}

void ConfigDialog::EnableVolume(DialogControls& dialog) {
  const bool on = c_.settings->Music != 0 || c_.settings->SFX != 0;
  dialog.Enable(kVolume, on);
  dialog.Enable(kVolumeLabel, on);
}

void ConfigDialog::EnableClockStyle(DialogControls& dialog) {
  const bool on = c_.settings->ShowTime != 0;
  dialog.Enable(kClock24h, on);
  dialog.Enable(kClock12h, on);
}

void ConfigDialog::ReadTrackbars(DialogControls& dialog) {
  c_.settings->MusicVolume = dialog.GetTrackbarPos(kVolume);
  c_.settings->GmCntrl = static_cast<std::uint8_t>(dialog.GetTrackbarPos(kGamma) & 0xFF);
  dialog.SetText(kGammaLabel, GammaLabel(c_.settings->GmCntrl));
}

bool ConfigDialog::Command(DialogControls& dialog, int id, UINT code) {
  SaverSettings& s = *c_.settings;
  if (id == kIdleDelayList) {
    if (code != CBN_SELENDOK) return false;
    const int item = dialog.ComboGetCurSel(id);
    const std::intptr_t seconds = item >= 0 ? dialog.ComboGetItemData(id, item) : -1;
    if (seconds >= std::intptr_t{kIdleDaemonDelayMin} &&
        seconds <= std::intptr_t{kIdleDaemonDelayMax}) {
      idleDelay_ = static_cast<std::uint32_t>(seconds);
    }
    return true;
  }
  if (id == kFrameRateList) {
    if (code != CBN_SELENDOK) return false;
    const int item = dialog.ComboGetCurSel(id);
    const std::intptr_t fps = item >= 0 ? dialog.ComboGetItemData(id, item) : -1;
    if (fps >= 0 && fps <= std::intptr_t{kFrameRateLimitMax}) {
      frameRateLimit_ = static_cast<std::uint32_t>(fps);
    }
    return true;
  }
  if (id == kModeList || id == kAntialiasingList) {
    if (code != CBN_SELENDOK) return false;
    const int item = dialog.ComboGetCurSel(id);
    if (item < 0) return true;
    const std::intptr_t data = dialog.ComboGetItemData(id, item);
    if (id == kModeList) {
      if (data != c_.lists->SelectedModeIndex()) {
        c_.lists->SetSelectedModeIndex(static_cast<int>(data));
      }
      c_.lists->CommitSelection();
      const DialogModeSelection chosen = c_.lists->Selection();
      s.Width = static_cast<std::int32_t>(chosen.width);
      s.Height = static_cast<std::int32_t>(chosen.height);
      s.BitCount = chosen.bitCount;
    } else {
      // The item's data counts the offered entries; find the supported type it stands for.
      std::intptr_t offered = 0;
      for (int k = 0; k < DialogListFiller::kMultisamplePositions; ++k) {
        if (!c_.lists->MultisampleSupported(k)) continue;
        if (offered == data) {
          c_.lists->SetSelectedMultisampleType(MultisampleTypeAt(k));
          break;
        }
        ++offered;
      }
      c_.lists->CommitSelection();
      s.FSAA = c_.lists->Selection().multisampleType;
    }
    return true;
  }
  if (code != BN_CLICKED) return false;
  switch (id) {
    case kShowFps:
      s.ShowFPS = s.ShowFPS == 0;
      dialog.SetCheck(kShowFps, s.ShowFPS != 0);
      return true;
    case kShowTime:
      s.ShowTime = s.ShowTime == 0;
      dialog.SetCheck(kShowTime, s.ShowTime != 0);
      EnableClockStyle(dialog);
      return true;
    case kClock24h:
    case kClock12h:
      s.DigClock_24H = id == kClock24h ? 1 : 0;
      dialog.SetCheck(kClock24h, id == kClock24h);
      dialog.SetCheck(kClock12h, id == kClock12h);
      return true;
    case kExitOnMouseMove:
      s.ExitOnMouseMove = s.ExitOnMouseMove == 0;
      dialog.SetCheck(kExitOnMouseMove, s.ExitOnMouseMove != 0);
      return true;
    case kMusic:
    case kSfx: {
      std::int32_t& flag = id == kMusic ? s.Music : s.SFX;
      flag = flag == 0;
      dialog.SetCheck(id, flag != 0);
      EnableVolume(dialog);
      return true;
    }
    case kUseDesktopSettings:
      s.UseDesktopSettings = s.UseDesktopSettings == 0;
      dialog.SetCheck(kUseDesktopSettings, s.UseDesktopSettings != 0);
      dialog.Enable(kModeList, s.UseDesktopSettings == 0);
      return true;
    case kAbout: {
      AboutBox about(*c_.captions);
      c_.runner->RunModal(AboutBoxTemplate(), dialogWindow_, about);
      return true;
    }
    case kRestoreDefaults:
      c_.hooks->ResetAppSettings();
      s = *c_.defaults;
      idleDelay_ = kIdleDaemonDelayDefault;
      frameRateLimit_ = kFrameRateLimitDefault;
      SelectModeLists(dialog);
      c_.hooks->UpdateAppControls(dialogWindow_);
      FillControls(dialog);
      return true;
    case kVisit: {
      const std::string url = c_.defaultsTable->FindDefault("main_web_site_url");
      auto open = c_.openUrl != nullptr ? c_.openUrl : &ShellExecuteA;
      open(dialogWindow_, "open", url.c_str(), nullptr, nullptr, SW_SHOWNORMAL);  // failure ignored
      return true;
    }
    case kOk:
      saveFailed_ = !WriteSettings(s);
      // Only where the dialog has the control (not in the Windows resource); a store that
      // took the settings just now and refuses this value is not expected, but not hidden.
      if (!saveFailed_ && dialog.ComboCount(kIdleDelayList) > 0 &&
          WriteIdleDaemonDelay(idleDelay_) != ERROR_SUCCESS) {
        saveFailed_ = true;
      }
      if (!saveFailed_ && WriteFrameRateLimit(frameRateLimit_) != ERROR_SUCCESS) {
        saveFailed_ = true;
      }
      c_.hooks->WriteAppSettings();
      Log("Write settings to reg complete.");
      CloseLog();
      dialog.EndDialog(kOk);
      return true;
    case kCancel:
      CloseLog();
      dialog.EndDialog(kCancel);
      return true;
    default:
      return false;
  }
}
