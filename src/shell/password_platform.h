// Where the saver's own password check lives on systems that need one. Desktops whose lock
// screen asks for the password (every Linux desktop) report no such family, so nothing here
// is loaded and the saver ends without asking; tests force the family and point the library
// names at a stand-in.
//
// Entry points, resolved by name in the libraries:
//   "VerifyScreenSavePwd"  BOOL (HWND mainWindow)       non-zero: accepted (or not asked)
//   "PwdChangePasswordA"   DWORD (const char* provider, HWND owner, DWORD, void*)
#pragma once
#include "platform/os/os_family.h"
#include "platform/os/types.h"

struct PasswordPlatform {
  // The platform family that leaves the password to the saver itself.
  bool saverAsksPassword = platform::SaverAsksPassword();
  const char* verifyLibrary = "PASSWORD.CPL";
  const char* changeLibrary = "MPR.DLL";
  // The per-user store's key and value that say a password is wanted.
  const char* desktopKey = "Control Panel\\Desktop";
  const char* usePasswordValue = "ScreenSaveUsePassword";
};

using VerifyScreenSavePwdFn = BOOL(WINAPI*)(HWND);
using PwdChangePasswordFn = DWORD(WINAPI*)(const char*, HWND, DWORD, void*);
