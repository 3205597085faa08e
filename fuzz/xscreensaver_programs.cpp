// The ~/.xscreensaver editor: any text is edited without reading outside it; adding the hack
// twice is adding it once, and taking it out leaves no entry of it that a second removal
// would find.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/os/xscreensaver_programs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kCommand = "/usr/libexec/xscreensaver/marwick3d -root";
  const platform::XscreensaverEdit added = platform::AddXscreensaverHack(text, "marwick3d", kCommand);
  const platform::XscreensaverEdit again =
      platform::AddXscreensaverHack(added.text, "marwick3d", kCommand);
  if (again.changed || again.text != added.text) std::abort();
  const platform::XscreensaverEdit removed = platform::RemoveXscreensaverHack(added.text, "marwick3d");
  if (!removed.changed) std::abort();
  if (platform::RemoveXscreensaverHack(removed.text, "marwick3d").changed) std::abort();
  platform::XscreensaverDefaultPrograms(text);
  return 0;
}
