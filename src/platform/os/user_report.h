// What the person who started the program is told, in the words of the system it runs on.
// On Linux the terminal: --help and --version to stdout, errors to stderr. On Windows the
// .scr is a GUI program with no console: a message box.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
// --help's text, --version's line.
void TellUser(const std::string& text);
// An error the run ends with ("marwick3d: " is put before it on Linux).
void TellUserError(const std::string& text);

// The host switches' part of --help (the usage line first).
const char* HostUsageText();
// --help's part on registering the saver with the desktop's hosts; may be empty.
const char* HostRegistrationUsageText();

// The run was given a host window (a preview's, a hack's) that does not exist.
std::string NoSuchHostWindowText(std::uintptr_t number);
// No window of the saver's could be made at all.
std::string NoSaverWindowText();
// The configuration dialog cannot be shown.
std::string NoDialogDisplayText();
}  // namespace platform
