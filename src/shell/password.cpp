// The saver's own password check and the password-change action, for systems whose desktop
// leaves them to the saver. On Linux the lock screen asks, so the platform flag is false and
// neither library is ever loaded.
#include "platform/os/dynamic_library.h"
#include "platform/os/settings_store.h"
#include "shell/saver_shell.h"

void SaverShell::SetUpPassword() {
  if (mode_ != Saver || !platformFlag_) return;
  HKEY key = 0;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, passwordPlatform_.desktopKey, 0, nullptr, 0, KEY_READ,
                      nullptr, &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueExA(key, passwordPlatform_.usePasswordValue, nullptr, &type,
                       reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
      value != 0) {
    passwordLibrary_ = LoadLibraryA(passwordPlatform_.verifyLibrary);
    if (passwordLibrary_ != 0) {
      verifyScreenSavePwd_ = platform::ProcAddress<VerifyScreenSavePwdFn>(passwordLibrary_, "VerifyScreenSavePwd");
    }
  }
  RegCloseKey(key);
}

bool SaverShell::PasswordAccepted() {
  // Show the last rendered frame behind the dialog.
  if (frameParity_ == 0 && device_ != nullptr) device_->Present(nullptr, nullptr, 0, nullptr);
  return verifyScreenSavePwd_(mainWindow_) != 0;
}

void SaverShell::ChangeSaverPassword() {
  const HMODULE library = LoadLibraryA(passwordPlatform_.changeLibrary);
  if (library == 0) return;
  const auto change =
      platform::ProcAddress<PwdChangePasswordFn>(library, "PwdChangePasswordA");
  if (change != nullptr) change("SCRSAVE", hostWindow_, 0, nullptr);
  FreeLibrary(library);
}
