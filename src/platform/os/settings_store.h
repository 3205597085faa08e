// The per-user settings store, in the shape of the Win32 registry calls the system makes.
// Only HKEY_CURRENT_USER exists and only 32-bit values (REG_DWORD) are kept. The store is
// one text file (format: settings_store_file.h):
//
//   $XDG_CONFIG_HOME/marwick3d/settings     (XDG_CONFIG_HOME unset or relative: ~/.config)
//
//   HKEY key;
//   if (RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Vendor\\Product", 0, nullptr, 0,
//                       KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
//     DWORD v = 2;
//     RegSetValueExA(key, "ShowFPS", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), 4);
//     RegFlushKey(key);   // the file is replaced now
//     RegCloseKey(key);   // also saves what a missing flush left unsaved
//   }
//
// Behaviour worth knowing:
// - RegCreateKeyExA creates a missing key (and the folder and file) at once, as the registry
//   does; RegOpenKeyExA never creates.
// - Values set are seen at once by every handle of the process; they reach the file at
//   RegFlushKey or RegCloseKey, all together, merged into what the file holds then (under
//   the folder's lock file "settings.lock", so processes saving at once lose nothing). The
//   file is written to a temporary file in the same folder, synced, and renamed over the old
//   one, so a crash or a full disk leaves either the old file or the new one, never a mix or
//   nothing. Temporary files of writers killed before their rename are removed by the next
//   save.
// - A damaged (cut short, foreign, oversized) or unreadable file gives no values at all, so
//   the defaults are used; that is reported once per process on stderr. Such a file is not
//   replaced until values are saved (creating the key alone does not write), and that save
//   keeps a copy of a damaged file as "settings.damaged".
// - Errors are Win32 codes (ERROR_SUCCESS is 0); nothing here shows a message box.
// Main thread only.
#pragma once

#if defined(_WIN32)
#include "platform/win32/os/settings_store_win32.h"  // the registry itself
#else
#include <string>

#include "platform/os/types.h"

using HKEY = std::uintptr_t;
using REGSAM = DWORD;

inline constexpr HKEY HKEY_CURRENT_USER = 0x80000001u;

inline constexpr LONG ERROR_SUCCESS = 0;
inline constexpr LONG ERROR_FILE_NOT_FOUND = 2;
inline constexpr LONG ERROR_ACCESS_DENIED = 5;
inline constexpr LONG ERROR_INVALID_HANDLE = 6;
inline constexpr LONG ERROR_OUTOFMEMORY = 14;
inline constexpr LONG ERROR_WRITE_FAULT = 29;
inline constexpr LONG ERROR_INVALID_PARAMETER = 87;
inline constexpr LONG ERROR_MORE_DATA = 234;
inline constexpr LONG ERROR_BADKEY = 1010;
inline constexpr LONG ERROR_CANTWRITE = 1013;
inline constexpr LONG ERROR_NO_SYSTEM_RESOURCES = 1450;

inline constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
inline constexpr REGSAM KEY_SET_VALUE = 0x0002;
inline constexpr REGSAM KEY_READ = 0x20019;
inline constexpr REGSAM KEY_WRITE = 0x20006;
inline constexpr REGSAM KEY_ALL_ACCESS = 0xF003F;

inline constexpr DWORD REG_DWORD = 4;
inline constexpr DWORD REG_CREATED_NEW_KEY = 1;
inline constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// className, options and security are accepted and ignored; disposition may be null.
LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD reserved, char* className,
                     DWORD options, REGSAM access, void* security, HKEY* result,
                     DWORD* disposition);
LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);
// data null: only the type and size are returned. *size below 4: ERROR_MORE_DATA.
LONG RegQueryValueExA(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data,
                      DWORD* size);
// Only REG_DWORD with size 4 is stored; other types: ERROR_INVALID_PARAMETER.
LONG RegSetValueExA(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
LONG RegFlushKey(HKEY key);
LONG RegCloseKey(HKEY key);

namespace platform {
// The file the store uses now.
std::string SettingsStorePath();
// Test seam: keep the store in `folder` (created when missing) instead of the user's
// configuration folder; an empty text goes back to the user's folder. Also forgets unsaved
// values, open handles and whether damage was reported, as a fresh process would.
void SetSettingsStoreFolderForTesting(const std::string& folder);
}  // namespace platform

#endif  // !_WIN32
