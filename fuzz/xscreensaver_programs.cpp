// The ~/.xscreensaver editor: any text is edited without reading outside it; adding the hack
// twice is adding it once, taking it out leaves no entry of it that a second removal would
// find, and once out, every install and uninstall cycle gives back the text byte for byte
// (unless the text had no list, which the install then adds and the uninstall keeps).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/os/xscreensaver_programs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  constexpr std::string_view kCommand =
      "\"Marwick 3D Garden Clock\" /usr/libexec/xscreensaver/marwick3d -root";
  const platform::XscreensaverEdit added = platform::AddXscreensaverHack(text, "marwick3d", kCommand);
  const platform::XscreensaverEdit again =
      platform::AddXscreensaverHack(added.text, "marwick3d", kCommand);
  if (again.changed || again.text != added.text) std::abort();
  const platform::XscreensaverEdit removed = platform::RemoveXscreensaverHack(added.text, "marwick3d");
  if (!removed.changed) std::abort();
  if (platform::RemoveXscreensaverHack(removed.text, "marwick3d").changed) std::abort();
  // Without the hack, install and uninstall are each other's undoing, cycle after cycle.
  const platform::XscreensaverEdit cycleIn =
      platform::AddXscreensaverHack(removed.text, "marwick3d", kCommand);
  if (!cycleIn.changed) std::abort();
  const platform::XscreensaverEdit cycleOut =
      platform::RemoveXscreensaverHack(cycleIn.text, "marwick3d");
  if (!cycleIn.newList && cycleOut.text != removed.text) std::abort();
  if (!added.newList && !platform::RemoveXscreensaverHack(text, "marwick3d").changed &&
      removed.text != text) {
    std::abort();
  }
  platform::XscreensaverDefaultPrograms(text);
  return 0;
}
