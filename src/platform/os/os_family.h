// Which family of systems the saver runs on, as far as the saver's own duties go.
#pragma once

namespace platform {
// True on the Windows 9x family, where the saver itself asks for the desktop password
// (PASSWORD.CPL); false on the NT family and on Linux, whose lock screens ask for it.
bool SaverAsksPassword();
}  // namespace platform
