// The application's part in the configuration dialog: its own settings and controls. The
// scene's hooks of the same names; ShellDialogHooks forwards to them.
#pragma once
#include "platform/os/types.h"

class ConfigDialogHooks {
 public:
  virtual ~ConfigDialogHooks() = default;
  virtual void ReadAppSettings() = 0;
  virtual void WriteAppSettings() = 0;
  virtual void ResetAppSettings() = 0;
  virtual void UpdateAppControls(HWND dialog) = 0;
  virtual LRESULT AppDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

// Forwards to any object with the five hooks (the scene), without this folder knowing it.
template <typename Shell>
class ShellDialogHooks : public ConfigDialogHooks {
 public:
  explicit ShellDialogHooks(Shell& shell) : shell_(shell) {}
  void ReadAppSettings() override { shell_.ReadAppSettings(); }
  void WriteAppSettings() override { shell_.WriteAppSettings(); }
  void ResetAppSettings() override { shell_.ResetAppSettings(); }
  void UpdateAppControls(HWND dialog) override { shell_.UpdateAppControls(dialog); }
  LRESULT AppDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) override {
    return shell_.AppDialogProc(dialog, message, wParam, lParam);
  }

 private:
  Shell& shell_;
};
