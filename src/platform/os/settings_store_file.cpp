#include "platform/os/settings_store_file.h"

#include <cstdio>

namespace platform {
namespace {
constexpr std::string_view kFormatLine = "marwick3d-settings 1";
constexpr std::string_view kDwordPrefix = "=dword:";

char Fold(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
bool Printable(char c) { return c >= 0x20 && c <= 0x7E; }

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Why a value line is broken, or null when it is sound (name and data filled).
const char* ParseValueLine(std::string_view line, std::string_view& name, std::uint32_t& data) {
  if (line.size() < 2 || line[0] != '"') return "not a key, a value or a comment";
  const std::size_t close = line.find('"', 1);
  if (close == std::string_view::npos) return "value name has no closing quote";
  name = line.substr(1, close - 1);
  if (!IsValidSettingsValueName(name)) return "value name too long or not printable ASCII";
  std::string_view rest = line.substr(close + 1);
  if (rest.substr(0, kDwordPrefix.size()) != kDwordPrefix) return "value is not '=dword:'";
  rest.remove_prefix(kDwordPrefix.size());
  if (rest.size() != 8) return "a dword needs exactly eight hexadecimal digits";
  std::uint32_t value = 0;
  for (char c : rest) {
    const int digit = HexDigit(c);
    if (digit < 0) return "a dword needs exactly eight hexadecimal digits";
    value = (value << 4) | static_cast<std::uint32_t>(digit);
  }
  data = value;
  return nullptr;
}
}  // namespace

bool SettingsNamesEqual(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

bool IsValidSettingsKeyPath(std::string_view path) {
  if (path.empty() || path.size() > SettingsDocument::kMaxNameBytes) return false;
  if (path.front() == '\\' || path.back() == '\\') return false;
  char previous = 0;
  for (char c : path) {
    if (!Printable(c) || c == '[' || c == ']') return false;
    if (c == '\\' && previous == '\\') return false;
    previous = c;
  }
  return true;
}

bool IsValidSettingsValueName(std::string_view name) {
  if (name.size() > SettingsDocument::kMaxNameBytes) return false;
  for (char c : name) {
    if (!Printable(c) || c == '"') return false;
  }
  return true;
}

SettingsKey* SettingsDocument::FindKey(std::string_view path) {
  for (SettingsKey& key : keys) {
    if (SettingsNamesEqual(key.path, path)) return &key;
  }
  return nullptr;
}

const SettingsKey* SettingsDocument::FindKey(std::string_view path) const {
  for (const SettingsKey& key : keys) {
    if (SettingsNamesEqual(key.path, path)) return &key;
  }
  return nullptr;
}

SettingsKey* SettingsDocument::AddKey(std::string_view path) {
  if (SettingsKey* key = FindKey(path)) return key;
  if (keys.size() >= kMaxKeys) return nullptr;
  keys.push_back(SettingsKey{std::string(path), {}});
  return &keys.back();
}

const SettingsValue* SettingsDocument::FindValue(const SettingsKey& key, std::string_view name) {
  for (const SettingsValue& value : key.values) {
    if (SettingsNamesEqual(value.name, name)) return &value;
  }
  return nullptr;
}

bool SettingsDocument::SetValue(SettingsKey& key, std::string_view name, std::uint32_t data) {
  for (SettingsValue& value : key.values) {
    if (SettingsNamesEqual(value.name, name)) {
      value.data = data;
      return true;
    }
  }
  if (key.values.size() >= kMaxValues) return false;
  key.values.push_back(SettingsValue{std::string(name), data});
  return true;
}

SettingsParseResult ParseSettingsFile(const char* data, std::size_t size) {
  SettingsParseResult result;
  const bool tooLarge = size > SettingsDocument::kMaxFileBytes;
  const std::string_view text(data, tooLarge ? SettingsDocument::kMaxFileBytes : size);
  SettingsKey* current = nullptr;
  std::size_t pos = 0;
  int lineNumber = 0;
  auto fail = [&](const char* problem) {
    result.damagedLine = lineNumber;
    result.problem = problem;
    return result;
  };
  while (pos < text.size()) {
    ++lineNumber;
    std::size_t end = text.find('\n', pos);
    const bool lastLine = end == std::string_view::npos;
    if (lastLine) end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = lastLine ? text.size() : end + 1;
    if (lastLine && tooLarge) return fail("the file is larger than a settings file can be");
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > SettingsDocument::kMaxLineBytes) return fail("line too long");

    if (lineNumber == 1) {
      if (line != kFormatLine) return fail("not a marwick3d settings file (format line missing)");
      continue;
    }
    if (line.empty() || line[0] == ';' || line[0] == '#') {
      for (char c : line) {
        if (!Printable(c) && c != '\t') return fail("comment holds control characters");
      }
      continue;
    }
    if (line[0] == '[') {
      if (line.back() != ']') return fail("key line has no closing ']'");
      const std::string_view path = line.substr(1, line.size() - 2);
      if (!IsValidSettingsKeyPath(path)) return fail("key path is empty, too long or malformed");
      current = result.document.AddKey(path);
      if (current == nullptr) return fail("too many keys");
      continue;
    }
    std::string_view name;
    std::uint32_t value = 0;
    if (const char* problem = ParseValueLine(line, name, value)) return fail(problem);
    if (current == nullptr) return fail("value before any key");
    if (!SettingsDocument::SetValue(*current, name, value)) return fail("too many values in a key");
  }
  if (lineNumber == 0) {
    lineNumber = 1;
    return fail("the file is empty");
  }
  return result;
}

std::string FormatSettingsFile(const SettingsDocument& document) {
  std::string out;
  out += kFormatLine;
  out += "\n; Per-user settings of marwick3d. Written by the program; every value is a\n"
         "; 32-bit number. Booleans are 2 (on) and 1 (off); 0 or a missing value means\n"
         "; \"use the default\".\n";
  char hex[16];
  for (const SettingsKey& key : document.keys) {
    out += "\n[";
    out += key.path;
    out += "]\n";
    for (const SettingsValue& value : key.values) {
      std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(value.data));
      out += '"';
      out += value.name;
      out += '"';
      out += kDwordPrefix;
      out += hex;
      out += '\n';
    }
  }
  return out;
}

}  // namespace platform
