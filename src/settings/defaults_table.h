// The factory settings: def_settings.txt (resource "CustomData" 488, code page 1251, CR LF),
// parsed into at most 100 (key, value) pairs in file order.
//
//   DefaultsTable table;
//   table.LoadDefaultsFile();                  // from the executable's resource
//   SaverSettings defaults{};
//   std::uint8_t useBumpWater = 0;
//   ApplyDefaults(table, defaults, useBumpWater);
//
// Malformed lines and missing keys are reported in message boxes, as the file's authors
// expect; parsing and lookups always go on.
#pragma once
#include <cstddef>
#include <string>

#include "settings/saver_settings.h"

class DefaultsTable {
 public:
  static constexpr int kCapacity = 100;

  // Finds resource 488 and parses it; a missing resource leaves the table empty.
  void LoadDefaultsFile();
  // Parses the file's bytes (replacing what was there). Pairs beyond kCapacity are refused.
  void Parse(const char* data, std::size_t size);

  // Value for a key, ASCII letters compared case-insensitively, first match in file order.
  // A missing key shows "not found" (caption: the folded key) and returns an empty text.
  std::string FindDefault(const char* key) const;
  // "true" -> 1, "false" -> 0 (exactly these words), else the leading decimal integer.
  int ReadDefaultInt(const char* key) const;

  int Count() const { return count_; }
  const std::string& KeyAt(int i) const { return keys_[i]; }
  const std::string& ValueAt(int i) const { return values_[i]; }

 private:
  void Append(std::string key, std::string value);

  std::string keys_[kCapacity];
  std::string values_[kCapacity];
  int count_ = 0;
};

// Fills the defaults record (and the scene's UseBumpWater default) in the file's fixed order.
void ApplyDefaults(const DefaultsTable& table, SaverSettings& defaults,
                   std::uint8_t& useBumpWaterDefault);
