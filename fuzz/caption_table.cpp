// Any bytes as the caption table: parsed, every key line looked up, the About lines read.
// Nothing may be read outside the input, and no line or caption may be longer than it.
#include <cstddef>
#include <cstdint>

#include "settings/ui_text_table.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  UiTextTable table;
  table.Parse(reinterpret_cast<const char*>(data), size);
  if (table.LineCount() < 0 || table.LineCount() > UiTextTable::kCapacity) __builtin_trap();
  for (int i = 0; i < table.LineCount(); ++i) {
    const std::string& line = table.Line(i);
    if (line.size() > size) __builtin_trap();
    if (line.size() >= 2 && line.front() == '#' && line.back() == '#') {
      const std::string key = line.substr(1, line.size() - 2);
      if (table.Find(key.c_str()).size() > size) __builtin_trap();
    }
  }
  for (int i = 0; i < UiTextTable::kAboutLines; ++i) {
    if (table.AboutLine(i).size() > size) __builtin_trap();
  }
  (void)table.Find("about_window_text");
  return 0;
}
