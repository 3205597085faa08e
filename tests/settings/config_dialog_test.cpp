#include "settings/config_dialog.h"

#include "settings/about_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/os/message_box.h"
#include "platform/os/settings_store.h"
#include "recording_dialog.h"
#include "support/message_box_recorder.h"
#include "settings/config_dialog_hooks.h"
#include "settings/config_dialog_template.h"
#include "settings/defaults_table.h"
#include "settings/fixed_mode_list.h"
#include "settings/frame_rate_limit.h"
#include "settings/idle_daemon_delay.h"
#include "settings/registry_store.h"
#include "settings/ui_text_table.h"
#include "diagnostics/run_log.h"
#include "temp_store_folder.h"

using namespace config_ids;

namespace {
// The application's side, as the clock scene does it: UseBumpWater in the store.
struct SceneHooks : ConfigDialogHooks {
  std::uint8_t useBumpWater = 0;
  std::uint8_t useBumpWaterDefault = 1;
  std::vector<std::string> calls;
  std::vector<UINT> messages;
  void ReadAppSettings() override {
    calls.push_back("Read");
    ReadUseBumpWater(useBumpWater);
  }
  void WriteAppSettings() override {
    calls.push_back("Write");
    WriteUseBumpWater(useBumpWater);
  }
  void ResetAppSettings() override {
    calls.push_back("Reset");
    useBumpWater = useBumpWaterDefault;
  }
  void UpdateAppControls(HWND dialog) override {
    calls.push_back("Update " + std::to_string(dialog));
  }
  LRESULT AppDialogProc(HWND, UINT message, WPARAM, LPARAM) override {
    messages.push_back(message);
    return 0;
  }
};

std::vector<std::string> g_opened;
HINSTANCE RecordOpen(HWND window, const char* verb, const char* file, const char*, const char*,
                     int show) {
  g_opened.push_back(std::to_string(window) + " " + verb + " " + file + " " + std::to_string(show));
  return 42;
}

DWORD Stored(const char* name) {
  HKEY key = 0;
  DWORD value = 0;
  DWORD size = 4;
  if (RegOpenKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return 0xDEAD;
  }
  if (RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size) !=
      ERROR_SUCCESS) {
    value = 0xDEAD;
  }
  RegCloseKey(key);
  return value;
}

class ConfigDialogTest : public TempStoreFolder {
 protected:
  void SetUp() override {
    TempStoreFolder::SetUp();
    captions_.Load();
    table_.LoadDefaultsFile();
    ApplyDefaults(table_, defaults_, hooks_.useBumpWaterDefault);
    settings_ = defaults_;
    hooks_.useBumpWater = hooks_.useBumpWaterDefault;
    for (auto [w, h] : {std::pair{640u, 480u}, {800u, 600u}, {1024u, 768u}}) {
      lists_.AddMode(w, h, 16);
      lists_.AddMode(w, h, 32);
    }
    for (int position : {0, 1, 3, 7}) lists_.SetMultisampleSupported(position, true);
    g_opened.clear();
  }

  ConfigDialogContext Context() {
    return ConfigDialogContext{&settings_, &defaults_, &table_, &captions_, &hooks_,
                               &lists_,    &runner_,   &log_,   &RecordOpen};
  }

  UiTextTable captions_;
  DefaultsTable table_;
  SaverSettings defaults_{};
  SaverSettings settings_{};
  SceneHooks hooks_;
  FixedModeList lists_{captions_};
  RecordingRunner runner_;
  RunLog log_;
  RecordingDialog dialog_{ConfigDialogTemplate()};
};
}  // namespace

TEST_F(ConfigDialogTest, opening_reads_the_store_and_fills_every_control) {
  HKEY key = 0;
  RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                  nullptr);
  const DWORD two = 2, one = 1, gamma = 356, width = 1024, height = 768;
  RegSetValueExA(key, "ShowFPS", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&two), 4);
  RegSetValueExA(key, "UseBumpWater", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  RegSetValueExA(key, "UseDesktopSettings", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4);
  RegSetValueExA(key, "GmCntrl", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&gamma), 4);
  RegSetValueExA(key, "Width", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&width), 4);
  RegSetValueExA(key, "Height", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&height), 4);
  RegCloseKey(key);

  ConfigDialog logic(Context());
  EXPECT_EQ(dialog_.Send(logic, WM_INITDIALOG), 1);
  EXPECT_EQ(dialog_.title(), "Lunavale 3D Screensaver Configuration");
  EXPECT_EQ(hooks_.calls, (std::vector<std::string>{"Reset", "Read", "Update 20816"}));
  EXPECT_EQ(hooks_.useBumpWater, 0);
  EXPECT_TRUE(dialog_.control(kShowFps).checked);
  EXPECT_TRUE(dialog_.control(kShowTime).checked);
  EXPECT_FALSE(dialog_.control(kExitOnMouseMove).checked);
  EXPECT_TRUE(dialog_.control(kMusic).checked);
  EXPECT_TRUE(dialog_.control(kSfx).checked);
  EXPECT_FALSE(dialog_.control(kUseDesktopSettings).checked);
  EXPECT_TRUE(dialog_.control(kModeList).enabled);
  EXPECT_FALSE(dialog_.control(kClock24h).checked);  // the default is 12-hour
  EXPECT_TRUE(dialog_.control(kClock12h).checked);

  struct Caption { int id; const char* text; };
  for (const Caption& c : std::initializer_list<Caption>{
           {1127, "Video Mode"}, {kUseDesktopSettings, "Use Desktop Settings"},
           {1128, "Sound Control"}, {kVolumeLabel, "Volume"}, {kMusic, "Enable Music"},
           {kSfx, "Enable SFX"}, {1129, "Graphics"}, {kGammaLabel, "Gamma Control: 100%"},
           {1135, "Fullscreen Antialiasing"}, {1134, "Misc Options"}, {kShowFps, "Show FPS"},
           {kShowTime, "Show Time"}, {kClock24h, "24h format"}, {kClock12h, "12h format"},
           {kExitOnMouseMove, "Exit on Mouse Move"}, {1131, "Products"},
           {1132, "Visit our official web-site for more great 3D screensavers"},
           {kVisit, "Visit..."}, {kAbout, "About..."}, {kRestoreDefaults, "Restore Defaults"},
           {kOk, "OK"}, {kCancel, "Cancel"}}) {
    EXPECT_EQ(dialog_.control(c.id).text, c.text) << "control " << c.id;
  }
  EXPECT_EQ(dialog_.control(kGamma).position, 100);  // 356 read as its low byte
  EXPECT_EQ(dialog_.control(kGamma).minimum, 10);
  EXPECT_EQ(dialog_.control(kGamma).maximum, 200);
  EXPECT_EQ(dialog_.control(kGamma).page, 1);
  EXPECT_EQ(dialog_.control(kVolume).position, 75);
  EXPECT_EQ(dialog_.control(kVolume).minimum, 1);
  EXPECT_EQ(dialog_.control(kVolume).page, 10);

  const RecordedControl& modes = dialog_.control(kModeList);
  ASSERT_EQ(modes.items.size(), 6u);
  EXPECT_EQ(modes.items[5], "1024 x 768 32 bits");
  EXPECT_EQ(modes.selection, 5);
  const RecordedControl& aa = dialog_.control(kAntialiasingList);
  EXPECT_EQ(aa.items, (std::vector<std::string>{"None", "2 samples", "4 samples", "8 samples"}));
  EXPECT_EQ(aa.itemData, (std::vector<std::intptr_t>{0, 1, 2, 3}));
  EXPECT_EQ(aa.selection, 0);
}

TEST_F(ConfigDialogTest, the_log_gets_its_lines_and_is_closed_when_the_dialog_ends) {
  const std::string path = folder_ + "/Config_Log.txt";
  log_.SetEnabled(true);
  log_.Open(path.c_str());
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  dialog_.Click(logic, kOk);
  EXPECT_FALSE(log_.isOpen());
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str(),
            "Log started\n\nRead settings from reg complete.\nVideo mode controls init complete.\n"
            "Dialog controls init complete.\nDef Dialog controls init complete.\n"
            "Create Config Window complete.\nWrite settings to reg complete.\n\nLog finished\n");
}

TEST_F(ConfigDialogTest, volume_is_greyed_only_while_music_and_sfx_are_both_off) {
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  dialog_.Click(logic, kMusic);
  EXPECT_EQ(settings_.Music, 0);
  EXPECT_TRUE(dialog_.control(kVolume).enabled);
  dialog_.Click(logic, kSfx);
  EXPECT_EQ(settings_.SFX, 0);
  EXPECT_FALSE(dialog_.control(kVolume).enabled);
  EXPECT_FALSE(dialog_.control(kVolumeLabel).enabled);
  dialog_.Click(logic, kSfx);
  EXPECT_TRUE(dialog_.control(kVolume).enabled);
  EXPECT_TRUE(dialog_.control(kVolumeLabel).enabled);
  EXPECT_TRUE(dialog_.control(kSfx).checked);
  EXPECT_FALSE(dialog_.control(kMusic).checked);
}

TEST_F(ConfigDialogTest, show_time_off_greys_both_radios_and_keeps_their_marks) {
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  dialog_.Click(logic, kClock24h);
  EXPECT_EQ(settings_.DigClock_24H, 1);
  EXPECT_TRUE(dialog_.control(kClock24h).checked);
  EXPECT_FALSE(dialog_.control(kClock12h).checked);
  dialog_.Click(logic, kShowTime);
  EXPECT_EQ(settings_.ShowTime, 0);
  EXPECT_FALSE(dialog_.control(kClock24h).enabled);
  EXPECT_FALSE(dialog_.control(kClock12h).enabled);
  EXPECT_TRUE(dialog_.control(kClock24h).checked);
  EXPECT_FALSE(dialog_.control(kClock12h).checked);
  dialog_.Click(logic, kShowTime);
  EXPECT_TRUE(dialog_.control(kClock12h).enabled);
  dialog_.Click(logic, kClock12h);
  EXPECT_EQ(settings_.DigClock_24H, 0);
  EXPECT_FALSE(dialog_.control(kClock24h).checked);
}

TEST_F(ConfigDialogTest, other_check_boxes_toggle_their_settings) {
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  dialog_.Click(logic, kShowFps);
  dialog_.Click(logic, kExitOnMouseMove);
  dialog_.Click(logic, kUseDesktopSettings);
  EXPECT_EQ(settings_.ShowFPS, 1);
  EXPECT_EQ(settings_.ExitOnMouseMove, 1);
  EXPECT_EQ(settings_.UseDesktopSettings, 0);
  EXPECT_TRUE(dialog_.control(kModeList).enabled);
  dialog_.Click(logic, kUseDesktopSettings);
  EXPECT_FALSE(dialog_.control(kModeList).enabled);
}

TEST_F(ConfigDialogTest, gamma_dragged_to_150_is_shown_and_stored_by_ok) {
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  dialog_.Scroll(logic, kGamma, TB_THUMBTRACK, 150);
  EXPECT_EQ(dialog_.control(kGammaLabel).text, "Gamma Control: 150%");
  EXPECT_EQ(settings_.GmCntrl, 150);
  dialog_.Click(logic, kOk);
  EXPECT_EQ(dialog_.ended(), 1);
  EXPECT_EQ(Stored("GmCntrl"), 150u);
}

TEST_F(ConfigDialogTest, trackbars_reach_the_settings_by_page_and_drag_but_not_by_line_steps) {
  struct Case { UINT code; bool taken; };
  for (const Case c : {Case{TB_LINEUP, false}, {TB_LINEDOWN, false}, {TB_TOP, false},
                       {TB_BOTTOM, false}, {TB_THUMBPOSITION, false}, {TB_ENDTRACK, false},
                       {TB_PAGEUP, true}, {TB_PAGEDOWN, true}, {TB_THUMBTRACK, true}}) {
    settings_ = defaults_;
    RecordingDialog dialog(ConfigDialogTemplate());
    ConfigDialog logic(Context());
    dialog.Send(logic, WM_INITDIALOG);
    dialog.Scroll(logic, kVolume, c.code, 60);
    EXPECT_EQ(dialog.control(kVolume).position, 60);
    EXPECT_EQ(settings_.MusicVolume, c.taken ? 60 : 75) << "scroll code " << c.code;
  }
  // A later page step on the gamma trackbar reads both trackbars.
  RecordingDialog dialog(ConfigDialogTemplate());
  ConfigDialog logic(Context());
  settings_ = defaults_;
  dialog.Send(logic, WM_INITDIALOG);
  dialog.Scroll(logic, kVolume, TB_LINEDOWN, 76);
  dialog.Scroll(logic, kGamma, TB_PAGEDOWN, 101);
  EXPECT_EQ(settings_.MusicVolume, 76);
  EXPECT_EQ(settings_.GmCntrl, 101);
}

TEST_F(ConfigDialogTest, list_choices_set_the_mode_and_the_antialiasing) {
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  EXPECT_EQ(settings_.Width, 800);  // the default mode, selected in the list
  EXPECT_EQ(dialog_.control(kModeList).selection, 3);

  dialog_.Choose(logic, kModeList, 0);
  EXPECT_EQ(settings_.Width, 640);
  EXPECT_EQ(settings_.Height, 480);
  EXPECT_EQ(settings_.BitCount, 16);
  dialog_.Choose(logic, kAntialiasingList, 2);  // none, 2, 4, 8 offered: the third is 4
  EXPECT_EQ(settings_.FSAA, 4);
  dialog_.Choose(logic, kAntialiasingList, -1);  // no selection: ignored
  dialog_.Choose(logic, kModeList, -1);
  EXPECT_EQ(settings_.FSAA, 4);
  EXPECT_EQ(settings_.Width, 640);
  dialog_.Click(logic, kOk);
  EXPECT_EQ(Stored("FSAA"), 4u);
  EXPECT_EQ(Stored("BitCount"), 16u);
}

TEST_F(ConfigDialogTest, the_gnome_delay_list_shows_the_stored_value_and_ok_stores_the_choice) {
  ASSERT_EQ(WriteIdleDaemonDelay(5), ERROR_SUCCESS);  // seconds, as a test or a hand edit sets
  platform::SetSettingsStoreFolderForTesting(folder_);
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  const RecordedControl& list = dialog_.control(kIdleDelayList);
  ASSERT_GE(list.selection, 0);
  EXPECT_EQ(list.items[static_cast<std::size_t>(list.selection)], "5 s");
  EXPECT_EQ(list.items.front(), "5 s");  // in order, before 1 min
  EXPECT_EQ(list.items.back(), "60 min");
  EXPECT_EQ(dialog_.control(kIdleDelayLabel).text, "Start on GNOME after:");

  const auto tenMinutes = std::find(list.items.begin(), list.items.end(), "10 min");
  ASSERT_NE(tenMinutes, list.items.end());
  dialog_.Choose(logic, kIdleDelayList, static_cast<int>(tenMinutes - list.items.begin()));
  dialog_.Click(logic, kOk);
  EXPECT_FALSE(logic.SaveFailed());
  EXPECT_EQ(Stored(kIdleDaemonDelayValue), 600u);

  // Restore Defaults shows the default again, and Cancel keeps what was stored.
  ConfigDialog again(Context());
  dialog_.Send(again, WM_INITDIALOG);
  dialog_.Click(again, kRestoreDefaults);
  EXPECT_EQ(list.itemData[static_cast<std::size_t>(list.selection)],
            static_cast<std::intptr_t>(kIdleDaemonDelayDefault));
  dialog_.Click(again, kCancel);
  EXPECT_EQ(Stored(kIdleDaemonDelayValue), 600u);
}

TEST_F(ConfigDialogTest, the_frame_rate_list_shows_the_stored_limit_and_ok_stores_the_choice) {
  {
    ConfigDialog fresh(Context());  // nothing stored: the default is shown
    dialog_.Send(fresh, WM_INITDIALOG);
    const RecordedControl& list = dialog_.control(kFrameRateList);
    EXPECT_EQ(list.items, (std::vector<std::string>{"No limit", "15 fps", "20 fps", "24 fps",
                                                    "30 fps", "40 fps", "50 fps", "60 fps"}));
    ASSERT_GE(list.selection, 0);
    EXPECT_EQ(list.items[static_cast<std::size_t>(list.selection)], "30 fps");
    EXPECT_EQ(dialog_.control(kFrameRateLabel).text, "Frame rate limit:");
    dialog_.Click(fresh, kCancel);
  }

  ASSERT_EQ(WriteFrameRateLimit(100), ERROR_SUCCESS);  // not one of the list's rates
  platform::SetSettingsStoreFolderForTesting(folder_);
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  const RecordedControl& list = dialog_.control(kFrameRateList);
  ASSERT_GE(list.selection, 0);
  EXPECT_EQ(list.items[static_cast<std::size_t>(list.selection)], "100 fps");
  EXPECT_EQ(list.items.back(), "100 fps");  // in order, after 60
  EXPECT_EQ(list.items.size(), 9u);
  dialog_.Choose(logic, kFrameRateList, 0);  // No limit
  dialog_.Click(logic, kOk);
  EXPECT_FALSE(logic.SaveFailed());
  EXPECT_EQ(Stored(kFrameRateLimitValue), 0u);

  // No limit is read back as a choice, not as nothing stored; Restore Defaults and OK store 30.
  platform::SetSettingsStoreFolderForTesting(folder_);
  ConfigDialog again(Context());
  dialog_.Send(again, WM_INITDIALOG);
  ASSERT_GE(list.selection, 0);
  EXPECT_EQ(list.items[static_cast<std::size_t>(list.selection)], "No limit");
  dialog_.Click(again, kRestoreDefaults);
  EXPECT_EQ(list.itemData[static_cast<std::size_t>(list.selection)],
            static_cast<std::intptr_t>(kFrameRateLimitDefault));
  dialog_.Click(again, kOk);
  EXPECT_EQ(Stored(kFrameRateLimitValue), 30u);
}

TEST_F(ConfigDialogTest, the_frame_rate_control_is_in_the_windows_resource_too) {
  const DialogTemplate& t = ConfigDialogTemplate();
  int found = 0;
  for (std::size_t i = 0; i < t.count; ++i) {
    if (t.items[i].id == kFrameRateLabel || t.items[i].id == kFrameRateList) {
      EXPECT_FALSE(t.items[i].notOnWindows) << t.items[i].id;
      ++found;
    }
  }
  EXPECT_EQ(found, 2);
}

TEST_F(ConfigDialogTest, restore_defaults_puts_everything_back_and_moves_the_buttons_only_once) {
  ConfigDialog logic(Context());
  const DialogRect okBefore = dialog_.control(kOk).rect;
  const DialogRect sizeBefore = dialog_.size();
  dialog_.Send(logic, WM_INITDIALOG);
  EXPECT_EQ(dialog_.control(kOk).rect.y, okBefore.y - 44);
  EXPECT_EQ(dialog_.control(kCancel).rect.y, okBefore.y - 44);
  EXPECT_EQ(dialog_.size().height, sizeBefore.height - 44);

  dialog_.Click(logic, kMusic);
  dialog_.Click(logic, kShowTime);
  dialog_.Scroll(logic, kGamma, TB_THUMBTRACK, 150);
  dialog_.Choose(logic, kModeList, 0);
  dialog_.Choose(logic, kAntialiasingList, 1);
  hooks_.useBumpWater = 0;
  dialog_.ClearCalls();

  dialog_.Click(logic, kRestoreDefaults);
  EXPECT_EQ(std::memcmp(&settings_, &defaults_, sizeof settings_), 0);
  EXPECT_EQ(hooks_.useBumpWater, 1);
  EXPECT_TRUE(dialog_.control(kMusic).checked);
  EXPECT_TRUE(dialog_.control(kClock12h).enabled);
  EXPECT_EQ(dialog_.control(kGammaLabel).text, "Gamma Control: 100%");
  EXPECT_EQ(dialog_.control(kModeList).selection, 3);  // 800 x 600 32 bits again
  EXPECT_EQ(dialog_.control(kAntialiasingList).selection, 0);
  EXPECT_EQ(dialog_.control(kOk).rect.y, okBefore.y - 44);
  EXPECT_EQ(dialog_.control(kRestoreDefaults).rect.y, dialog_.control(kOk).rect.y);
  EXPECT_EQ(dialog_.size().height, sizeBefore.height - 44);
  for (const std::string& call : dialog_.calls()) {
    EXPECT_NE(call.rfind("Move", 0), 0u) << call;
    EXPECT_NE(call.rfind("Resize", 0), 0u) << call;
  }
}

TEST_F(ConfigDialogTest, cancel_after_changes_and_restore_defaults_writes_nothing) {
  HKEY key = 0;
  RegCreateKeyExA(HKEY_CURRENT_USER, kSettingsKeyPath, 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                  nullptr);
  const DWORD volume = 30;
  RegSetValueExA(key, "MusicVolume", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&volume), 4);
  RegCloseKey(key);
  const std::string before = FileText();

  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  EXPECT_EQ(settings_.MusicVolume, 30);
  dialog_.Click(logic, kShowFps);
  dialog_.Click(logic, kRestoreDefaults);
  dialog_.Scroll(logic, kVolume, TB_PAGEUP, 20);
  dialog_.Click(logic, kCancel);
  EXPECT_EQ(dialog_.ended(), 2);
  EXPECT_EQ(FileText(), before);
  EXPECT_EQ(std::count(hooks_.calls.begin(), hooks_.calls.end(), "Write"), 0);
}

TEST_F(ConfigDialogTest, ok_writes_all_fourteen_values_in_the_stored_form) {
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  dialog_.Click(logic, kShowFps);
  dialog_.Click(logic, kSfx);
  dialog_.Scroll(logic, kVolume, TB_THUMBTRACK, 1);
  dialog_.Click(logic, kOk);
  EXPECT_EQ(dialog_.ended(), 1);
  struct Value { const char* name; DWORD stored; };
  for (const Value& v : std::initializer_list<Value>{
           {"ShowFPS", 2}, {"DigClock_24H", 1}, {"ShowTime", 2}, {"ExitOnMouseMove", 1},
           {"SFX", 1}, {"Music", 2}, {"UseDesktopSettings", 2}, {"GmCntrl", 100},
           {"Height", 600}, {"Width", 800}, {"BitCount", 32}, {"FSAA", 0},
           {"MusicVolume", 1}, {"UseBumpWater", 2}}) {
    EXPECT_EQ(Stored(v.name), v.stored) << v.name;
  }
  // and they come back as set
  platform::SetSettingsStoreFolderForTesting(folder_);
  SaverSettings read = defaults_;
  ReadSettings(read);
  EXPECT_EQ(read.MusicVolume, 1);
  EXPECT_EQ(read.SFX, 0);
}

TEST_F(ConfigDialogTest, ok_whose_save_fails_warns_once_and_says_the_run_failed) {
  {
    ConfigDialog logic(Context());
    dialog_.Send(logic, WM_INITDIALOG);
    dialog_.Click(logic, kOk);
    EXPECT_FALSE(logic.SaveFailed());
  }
  platform::SetSettingsStoreFolderForTesting("/proc/marwick-cannot-exist");
  MessageBoxRecorder boxes;
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  dialog_.Click(logic, kOk);
  EXPECT_TRUE(logic.SaveFailed());
  EXPECT_EQ(dialog_.ended(), 1);  // the dialog still closes as OK: the user was told
  ASSERT_EQ(boxes.shown().size(), 1u);
  EXPECT_EQ(boxes.shown()[0].caption, "Warning!");
}

TEST_F(ConfigDialogTest, visit_opens_the_web_site_and_about_shows_the_about_box) {
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  dialog_.Click(logic, kVisit);
  ASSERT_EQ(g_opened.size(), 1u);
  EXPECT_EQ(g_opened[0], "20816 open " + table_.FindDefault("main_web_site_url") + " 1");
  EXPECT_EQ(g_opened[0].find("open http"), 6u);

  dialog_.Click(logic, kAbout);
  ASSERT_EQ(runner_.runs.size(), 1u);
  const RecordingRunner::Run& about = runner_.runs[0];
  EXPECT_EQ(about.templateId, 235);
  EXPECT_EQ(about.owner, dialog_.Handle());
  EXPECT_EQ(about.title, "About");
  ASSERT_EQ(about.texts.size(), 8u);
  EXPECT_EQ(about.texts[0], "1 OK");
  EXPECT_EQ(about.texts[1], "1117 Lunavale 3D Screensaver");
  for (int i = 1; i < 8; ++i) {
    EXPECT_GT(about.texts[i].size(), 5u) << "About line " << i << " is empty";
  }
  EXPECT_EQ(dialog_.ended(), -1);  // the About box's OK does not end the dialog
}

TEST_F(ConfigDialogTest, every_message_reaches_the_application_afterwards) {
  ConfigDialog logic(Context());
  dialog_.Send(logic, WM_INITDIALOG);
  dialog_.Scroll(logic, kVolume, TB_LINEUP, 3);
  dialog_.Click(logic, kShowFps);
  dialog_.Send(logic, 0x0200 /* any other message */);
  EXPECT_EQ(hooks_.messages,
            (std::vector<UINT>{WM_INITDIALOG, WM_HSCROLL, WM_COMMAND, 0x0200}));
}

TEST(AboutBox, escape_ends_it_with_cancel) {
  UiTextTable captions;
  captions.Load();
  AboutBox about(captions);
  RecordingDialog dialog(AboutBoxTemplate());
  dialog.Send(about, WM_INITDIALOG);
  dialog.Send(about, WM_COMMAND, MakeWParam(IDCANCEL, BN_CLICKED));
  EXPECT_EQ(dialog.ended(), 2);
}
