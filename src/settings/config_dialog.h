// ConfigDialog: the logic of the configuration dialog (template 2003), free of any toolkit.
// It edits the shell's current settings in place while the dialog is open; only OK writes
// them (and the application's own values) to the settings store. Cancel writes nothing.
//
//   ConfigDialogContext context{.settings = &settings_, .defaults = &defaultSettings_, ...};
//   ConfigDialog dialog(context);
//   int result = dialog.Show(owner);  // 1 OK, 2 Cancel, -1 when it could not be shown
//
// The view (modal_dialog.h) sends it the dialog's messages; tests send them through a
// recording DialogControls.
#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/modal_dialog.h"
#include "settings/saver_settings.h"

class ConfigDialogHooks;
class DefaultsTable;
class DialogListFiller;
class RunLog;
class UiTextTable;

struct ConfigDialogContext {
  SaverSettings* settings = nullptr;        // the shell's current settings, edited in place
  const SaverSettings* defaults = nullptr;  // restored by Restore Defaults
  const DefaultsTable* defaultsTable = nullptr;  // main_web_site_url for Visit
  const UiTextTable* captions = nullptr;
  ConfigDialogHooks* hooks = nullptr;       // the application's settings and controls
  DialogListFiller* lists = nullptr;        // modes and antialiasing
  DialogRunner* runner = nullptr;           // shows this dialog and the About box
  RunLog* log = nullptr;                    // may be null
  // Opens a web address (ShellExecuteA shape); null: the desktop's handler.
  HINSTANCE(WINAPI* openUrl)(HWND, const char*, const char*, const char*, const char*, int) = nullptr;
};

class ConfigDialog : public DialogProcedure {
 public:
  explicit ConfigDialog(const ConfigDialogContext& context) : c_(context) {}

  int Show(HWND owner);
  // True after OK when the settings could not be saved (the user was told): the run failed.
  bool SaveFailed() const { return saveFailed_; }
  LRESULT OnMessage(DialogControls& dialog, UINT message, WPARAM wParam, LPARAM lParam) override;

  // The gamma label's text for a value: the caption, a space, the value and "%".
  std::string GammaLabel(int value) const;

  // Pixels the bottom buttons move up, and the dialog shrinks, on the first filling.
  static constexpr int kBottomButtonsLift = 44;

 private:
  void InitDialog(DialogControls& dialog);
  void SelectModeLists(DialogControls& dialog);
  void FillControls(DialogControls& dialog);
  void EnableVolume(DialogControls& dialog);
  void EnableClockStyle(DialogControls& dialog);
  void FillIdleDelay(DialogControls& dialog);
  void FillFrameRateLimit(DialogControls& dialog);
  bool Command(DialogControls& dialog, int id, UINT code);
  void ReadTrackbars(DialogControls& dialog);
  void Log(const char* line);
  void CloseLog();

  ConfigDialogContext c_;
  HWND dialogWindow_ = 0;
  bool buttonsLifted_ = false;
  bool saveFailed_ = false;
  std::uint32_t idleDelay_ = 0;  // seconds: the idle daemon's own delay (idle_daemon_delay.h)
  std::uint32_t frameRateLimit_ = 0;  // frames a second, 0 no limit (frame_rate_limit.h)
};
