// The text file that holds the per-user settings store (see settings_store.h for the
// registry-shaped calls over it). Parsing and formatting are pure: no file system here.
//
// Format (8-bit ASCII, lines end with LF; a CR before the LF is tolerated):
//
//   marwick3d-settings 1
//   ; comment lines start with ';' or '#'; blank lines are ignored
//   [Software\Orvex Studio\Marwick 3D Screensaver]
//   "ShowFPS"=dword:00000001
//   "MusicVolume"=dword:0000004b
//
// - Line 1 is exactly the format line "marwick3d-settings 1".
// - "[path]" opens a key below HKEY_CURRENT_USER: 1-255 printable ASCII characters other
//   than '[' and ']', components separated by single '\', none empty.
// - "\"name\"=dword:XXXXXXXX" is a 32-bit value of the key opened last: a name of 0-255
//   printable ASCII characters other than '"', and exactly eight hexadecimal digits.
// - Key paths and value names compare ASCII case-insensitively, as the registry does; a
//   repeated key continues the earlier one, a repeated value replaces the earlier one.
// - At most kMaxKeys keys of kMaxValues values, lines of at most kMaxLineBytes, files of at
//   most kMaxFileBytes.
//
// A file that breaks any rule is read up to the line before the first broken one; the
// result says which line and why, so the caller can report it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct SettingsValue {
  std::string name;
  std::uint32_t data = 0;
};

struct SettingsKey {
  std::string path;  // below HKEY_CURRENT_USER, as first written
  std::vector<SettingsValue> values;
};

struct SettingsDocument {
  static constexpr std::size_t kMaxKeys = 64;
  static constexpr std::size_t kMaxValues = 256;
  static constexpr std::size_t kMaxNameBytes = 255;
  static constexpr std::size_t kMaxLineBytes = 1024;
  static constexpr std::size_t kMaxFileBytes = 256 * 1024;

  std::vector<SettingsKey> keys;

  SettingsKey* FindKey(std::string_view path);
  const SettingsKey* FindKey(std::string_view path) const;
  // The key, created at the end when missing; null when the key table is full.
  SettingsKey* AddKey(std::string_view path);
  static const SettingsValue* FindValue(const SettingsKey& key, std::string_view name);
  // Sets or adds a value; false when the key's value table is full.
  static bool SetValue(SettingsKey& key, std::string_view name, std::uint32_t data);
};

struct SettingsParseResult {
  SettingsDocument document;  // everything up to the first broken line
  int damagedLine = 0;        // 1-based line of the first broken line; 0 = the file is sound
  std::string problem;        // what is wrong with that line
};

SettingsParseResult ParseSettingsFile(const char* data, std::size_t size);
std::string FormatSettingsFile(const SettingsDocument& document);

// Rules shared with the registry-shaped calls.
bool IsValidSettingsKeyPath(std::string_view path);
bool IsValidSettingsValueName(std::string_view name);
bool SettingsNamesEqual(std::string_view a, std::string_view b);  // ASCII case-insensitive

}  // namespace platform
