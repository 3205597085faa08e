// Keysyms as Win32 virtual-key codes, for both native window systems.
#include "platform/window/keysym_keys.h"

#include <X11/keysym.h>

namespace platform::window {

WPARAM VirtualKeyFromKeysym(std::uint32_t k) {
  if (k >= XK_a && k <= XK_z) return static_cast<WPARAM>('A' + (k - XK_a));
  if (k >= XK_A && k <= XK_Z) return static_cast<WPARAM>('A' + (k - XK_A));
  if (k >= XK_0 && k <= XK_9) return static_cast<WPARAM>('0' + (k - XK_0));
  if (k >= XK_KP_0 && k <= XK_KP_9) return VK_NUMPAD0 + (k - XK_KP_0);
  if (k >= XK_F1 && k <= XK_F24) return VK_F1 + (k - XK_F1);
  switch (k) {
    case XK_BackSpace: return VK_BACK;
    case XK_Tab: case XK_ISO_Left_Tab: return VK_TAB;
    case XK_Return: case XK_KP_Enter: return VK_RETURN;
    case XK_Shift_L: case XK_Shift_R: return VK_SHIFT;
    case XK_Control_L: case XK_Control_R: return VK_CONTROL;
    case XK_Alt_L: case XK_Alt_R: case XK_Meta_L: case XK_Meta_R: case XK_ISO_Level3_Shift:
      return VK_MENU;
    case XK_Pause: return VK_PAUSE;
    case XK_Caps_Lock: return VK_CAPITAL;
    case XK_Escape: return VK_ESCAPE;
    case XK_space: return VK_SPACE;
    case XK_Prior: return VK_PRIOR;
    case XK_Next: return VK_NEXT;
    case XK_End: return VK_END;
    case XK_Home: return VK_HOME;
    case XK_Left: return VK_LEFT;
    case XK_Up: return VK_UP;
    case XK_Right: return VK_RIGHT;
    case XK_Down: return VK_DOWN;
    case XK_Insert: return VK_INSERT;
    case XK_Delete: return VK_DELETE;
    case XK_Super_L: return VK_LWIN;
    case XK_Super_R: return VK_RWIN;
    case XK_Menu: return VK_APPS;
    case XK_Num_Lock: return VK_NUMLOCK;
    case XK_Scroll_Lock: return VK_SCROLL;
    default: return VK_OEM_1;  // punctuation and the rest: still a key
  }
}

}  // namespace platform::window
