// Key presses as Win32 virtual-key codes.
#include <X11/XKBlib.h>

#include "platform/window/keysym_keys.h"
#include "platform/window/x11/x11_internal.h"

namespace platform::x11 {

KeyTranslation TranslateKey(Display* display, XKeyEvent& event) {
  const KeySym k = XkbKeycodeToKeysym(display, static_cast<KeyCode>(event.keycode), 0, 0);
  KeyTranslation t;
  t.vk = platform::window::VirtualKeyFromKeysym(static_cast<std::uint32_t>(k));
  t.altDown = (event.state & Mod1Mask) != 0 || t.vk == VK_MENU;
  t.system = t.altDown || t.vk == VK_F10;
  return t;
}

}  // namespace platform::x11
