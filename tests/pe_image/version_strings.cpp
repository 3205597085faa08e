#include "version_strings.h"

#include <cstddef>

// A String entry is: wLength, wValueLength, wType, the key in UTF-16 with its terminator,
// padding to 32 bits (counted from the resource's start, which is aligned), the value in
// UTF-16 with its terminator.
bool VersionString(std::span<const std::uint8_t> resource, std::string_view key, std::string* value) {
  const std::size_t keyBytes = (key.size() + 1) * 2;
  for (std::size_t at = 6; at + keyBytes <= resource.size(); at += 2) {
    bool match = true;
    for (std::size_t i = 0; i <= key.size() && match; ++i) {
      const std::uint8_t want = i < key.size() ? static_cast<std::uint8_t>(key[i]) : 0;
      match = resource[at + 2 * i] == want && resource[at + 2 * i + 1] == 0;
    }
    if (!match) continue;
    std::size_t p = (at + keyBytes + 3) & ~std::size_t{3};
    value->clear();
    for (; p + 1 < resource.size(); p += 2) {
      const unsigned unit = resource[p] | (resource[p + 1] << 8);
      if (unit == 0) return true;
      value->push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
    }
    return false;
  }
  return false;
}
