#include "settings/defaults_table.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "platform/os/message_box.h"
#include "platform/os/resources.h"

namespace {
constexpr int kDefaultsResourceId = 488;
// Code page 1251 texts, shown as the file's authors wrote them.
constexpr const char* kBadFormatText =
    "\xED\xE5\xEF\xF0\xE0\xE2\xE8\xEB\xFC\xED\xFB\xE9 \xF4\xEE\xF0\xEC\xE0\xF2 "
    "\xF4\xE0\xE9\xEB\xE0 def_settings.txt";
constexpr const char* kNotFoundText =
    "\xCD\xE5 \xED\xE0\xE9\xE4\xE5\xED \xEF\xE0\xF0\xE0\xEC\xE5\xF2\xF0 \xE2 "
    "\xF4\xE0\xE9\xEB\xE5 def_settings.txt";

std::string FoldAscii(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}
}  // namespace

void DefaultsTable::LoadDefaultsFile() {
  HRSRC resource = FindResourceA(0, kDefaultsResourceId, "CustomData");
  const void* data = LockResource(LoadResource(0, resource));
  Parse(static_cast<const char*>(data), data ? SizeofResource(0, resource) : 0);
}

void DefaultsTable::Parse(const char* data, std::size_t size) {
  count_ = 0;
  std::size_t pos = 0;
  while (data != nullptr && pos < size) {
    std::string line;
    while (pos < size && data[pos] != '\r') {
      // Blanks, control characters and every byte of 0x80 and above (signed <= 32) go.
      if (static_cast<signed char>(data[pos]) > 32) line += data[pos];
      ++pos;
    }
    if (pos < size) ++pos;                           // the CR
    if (pos < size && data[pos] == '\n') ++pos;      // one LF after it
    const std::size_t semicolon = line.find(';');
    if (semicolon != std::string::npos) line.resize(semicolon);
    if (line.empty()) continue;
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) {
      MessageBoxA(0, kBadFormatText, "", MB_OK);
      Append(line, line);
    } else {
      Append(line.substr(0, equals), line.substr(equals + 1));
    }
  }
}

void DefaultsTable::Append(std::string key, std::string value) {
  if (count_ >= kCapacity) return;  // the table never grows past its capacity
  keys_[count_] = std::move(key);
  values_[count_] = std::move(value);
  ++count_;
}

std::string DefaultsTable::FindDefault(const char* key) const {
  const std::string wanted = FoldAscii(key ? key : "");
  for (int i = 0; i < count_; ++i) {
    if (FoldAscii(keys_[i]) == wanted) return values_[i];
  }
  MessageBoxA(0, kNotFoundText, wanted.c_str(), MB_OK);
  return {};
}

int DefaultsTable::ReadDefaultInt(const char* key) const {
  const std::string value = FindDefault(key);
  if (value == "true") return 1;
  if (value == "false") return 0;
  // atoi's reading, but a number too large for 32 bits saturates instead of being undefined.
  const long long n = std::strtoll(value.c_str(), nullptr, 10);
  if (n > INT32_MAX) return INT32_MAX;
  if (n < INT32_MIN) return INT32_MIN;
  return static_cast<int>(n);
}

void ApplyDefaults(const DefaultsTable& table, SaverSettings& defaults,
                   std::uint8_t& useBumpWaterDefault) {
  useBumpWaterDefault = table.ReadDefaultInt("UseBumpWater") != 0;
  defaults.DigClock_24H = table.ReadDefaultInt("DigClock_24H") != 0;
  defaults.ExitOnMouseMove = table.ReadDefaultInt("ExitOnMouseMove");
  defaults.FSAA = table.ReadDefaultInt("FSAA");
  defaults.GmCntrl = static_cast<std::uint8_t>(table.ReadDefaultInt("GammControl") & 0xFF);
  defaults.BitCount = table.ReadDefaultInt("MBitCount");
  defaults.Height = table.ReadDefaultInt("MH");
  defaults.Width = table.ReadDefaultInt("MW");
  defaults.Music = table.ReadDefaultInt("Music");
  defaults.SFX = table.ReadDefaultInt("SFX");
  defaults.MusicVolume = table.ReadDefaultInt("MusicVolume");
  defaults.ShowFPS = table.ReadDefaultInt("ShowFPS");
  defaults.ShowTime = table.ReadDefaultInt("ShowTime");
  defaults.UseDesktopSettings = table.ReadDefaultInt("UseDktpSet");
}
