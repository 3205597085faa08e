// Any bytes as the defaults file: parsed, every key looked up and the settings record filled
// in the file's order. Lookups of missing keys show message boxes; here they are counted, not
// shown, and a value read must come from inside the table.
#include <cstddef>
#include <cstdint>

#include "platform/os/message_box.h"
#include "settings/defaults_table.h"

namespace {
int QuietBox(void*, HWND, const char*, const char*, UINT) { return IDOK; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool hooked = (platform::SetMessageBoxHook({QuietBox, nullptr}), true);
  (void)hooked;
  DefaultsTable table;
  table.Parse(reinterpret_cast<const char*>(data), size);
  if (table.Count() < 0 || table.Count() > DefaultsTable::kCapacity) __builtin_trap();
  for (int i = 0; i < table.Count(); ++i) {
    if (table.FindDefault(table.KeyAt(i).c_str()).size() > size) __builtin_trap();
    (void)table.ReadDefaultInt(table.KeyAt(i).c_str());
  }
  SaverSettings defaults{};
  std::uint8_t useBumpWater = 0;
  ApplyDefaults(table, defaults, useBumpWater);
  return 0;
}
