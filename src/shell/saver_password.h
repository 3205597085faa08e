// SaverPassword: the saver's own password check and the password-change action, for systems
// whose desktop leaves them to the saver. On Linux the lock screen asks, so the platform flag
// is false and neither library is ever loaded.
#pragma once
#include "platform/os/types.h"
#include "shell/password_platform.h"
#include "shell/saver_mode.h"

class SaverPassword {
 public:
  SaverPassword() = default;
  ~SaverPassword() { Release(); }
  SaverPassword(const SaverPassword&) = delete;
  SaverPassword& operator=(const SaverPassword&) = delete;

  // The run loop's set-up: in mode Saver, and only where the saver asks itself, the check's
  // library when the user's store says a password is wanted.
  void SetUp(SaverMode mode);
  // A check is in force: an input must pass it before the saver ends.
  bool Armed(SaverMode mode) const {
    return asksItself && mode == Saver && verify != nullptr;
  }
  // Shows the system's password dialog: true when the saver may end.
  bool Accepted(HWND mainWindow) const { return verify(mainWindow) != 0; }
  // Mode ChangePassword: the system's change dialog, owned by `owner`.
  void Change(HWND owner) const;
  void Release();

  PasswordPlatform config;  // where the libraries and the store's switch are
  bool asksItself = false;  // the saver asks for the password itself (never on Linux)
  HMODULE library = 0;
  VerifyScreenSavePwdFn verify = nullptr;
};
