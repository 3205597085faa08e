// A value of a version resource's StringFileInfo ("ProductName", "LegalCopyright"), read from
// the resource's bytes for the checks of the built Windows files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The value of `key` (ASCII) as ASCII ('?' for anything else); false when the key is not there
// or its value runs past the resource.
bool VersionString(std::span<const std::uint8_t> resource, std::string_view key, std::string* value);
