// The saver's own password: the check before an input ends the saver, and the change.
#include "platform/os/dynamic_library.h"
#include "platform/os/settings_store.h"
#include "shell/saver_password.h"

void SaverPassword::SetUp(SaverMode mode) {
  asksItself = config.saverAsksPassword;
  if (mode != Saver || !asksItself) return;
  HKEY key = 0;
  if (RegCreateKeyExA(HKEY_CURRENT_USER, config.desktopKey, 0, nullptr, 0, KEY_READ, nullptr,
                      &key, nullptr) != ERROR_SUCCESS) {
    return;
  }
  DWORD value = 0;
  DWORD size = sizeof value;
  DWORD type = 0;
  if (RegQueryValueExA(key, config.usePasswordValue, nullptr, &type,
                       reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
      value != 0) {
    library = LoadLibraryA(config.verifyLibrary);
    if (library != 0) {
      verify = platform::ProcAddress<VerifyScreenSavePwdFn>(library, "VerifyScreenSavePwd");
    }
  }
  RegCloseKey(key);
}

void SaverPassword::Change(HWND owner) const {
  const HMODULE changeLibrary = LoadLibraryA(config.changeLibrary);
  if (changeLibrary == 0) return;
  const auto change =
      platform::ProcAddress<PwdChangePasswordFn>(changeLibrary, "PwdChangePasswordA");
  if (change != nullptr) change("SCRSAVE", owner, 0, nullptr);
  FreeLibrary(changeLibrary);
}

void SaverPassword::Release() {
  if (library != 0) {
    FreeLibrary(library);
    library = 0;
    verify = nullptr;
  }
}
