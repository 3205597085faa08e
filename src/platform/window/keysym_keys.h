// A key's symbol as a Win32 virtual-key code. Keysyms are X11's numbering, which xkbcommon
// (the Wayland backend's keymaps) shares, so both backends translate keys here.
#pragma once
#include <cstdint>

#include "platform/window/messages.h"

namespace platform::window {
// Letters and digits as 'A'..'Z' / '0'..'9', the named keys as their VK_* codes, any other
// key (punctuation, dead keys) as VK_OEM_1: still a key.
WPARAM VirtualKeyFromKeysym(std::uint32_t keysym);
}  // namespace platform::window
