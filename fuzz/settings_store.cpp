// The settings file reader: any bytes are refused or read without reading outside the
// buffer, and whatever it accepts formats back into a file that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/os/settings_store_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const platform::SettingsParseResult first =
      platform::ParseSettingsFile(reinterpret_cast<const char*>(data), size);
  const std::string text = platform::FormatSettingsFile(first.document);
  const platform::SettingsParseResult second = platform::ParseSettingsFile(text.data(), text.size());
  if (second.damagedLine != 0) std::abort();
  if (platform::FormatSettingsFile(second.document) != text) std::abort();
  return 0;
}
