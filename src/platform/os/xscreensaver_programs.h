// The hack list of XScreenSaver's per-user file (~/.xscreensaver), edited in the file's own
// format. Pure text in, text out: no file system here (xscreensaver_install.h writes it).
//
// The list is the X resource `programs:`, one logical line continued with a trailing '\';
// inside it a literal "\n" ends each entry. XScreenSaver writes one entry a line, each one
// continued, and ends the list with a blank line:
/*
   programs:                                                   \
                   maze --root                               \n\
   - GL:           superquadrics --root                      \n\
     GL:           "Marwick 3D Garden Clock" /usr/libexec/xscreensaver/marwick3d -root \n\

*/
// An entry is [-] [VISUAL:] ["Name"] command; a leading '-' switches it off. Every line
// outside the entries that change is kept byte for byte, comments ('!' or '#') included.
#pragma once
#include <string>
#include <string_view>

namespace platform {

struct XscreensaverEdit {
  std::string text;     // the whole new file (equal to the input when nothing changed)
  bool changed = false;
  std::string note;     // what was done, one short sentence
  bool newList = false;  // Add: the text had no list; one was added, which Remove keeps
};

// Adds `command` as a GL entry at the end of the list, unless an entry already runs
// `program` (compared by the command's file name); a switched-off one is switched on again.
// Appending keeps the list positions, so `selected:` still names the same hack. A text
// without a `programs:` line gets one at its end. `command` is what follows the visual:
// ["Name"] program arguments. Where the text has a list and no entry of `program`,
// RemoveXscreensaverHack gives back the very text.
XscreensaverEdit AddXscreensaverHack(std::string_view file, std::string_view program,
                                     std::string_view command);

// Removes every entry that runs `program`; `selected:` is moved down past the removed ones
// so that it still names the hack the user chose (one that was ours stays on its position).
XscreensaverEdit RemoveXscreensaverHack(std::string_view file, std::string_view program);

// The `programs:` block of XScreenSaver's system defaults (the app-defaults file, where the
// resource is written `*programs:`), as the lines a ~/.xscreensaver holds; empty when the
// text has none.
std::string XscreensaverDefaultPrograms(std::string_view appDefaults);

}  // namespace platform
