// Keeps the sound libraries' own diagnostics off the terminal (and off a screensaver host's
// log). OpenAL Soft probes every back end it knows when a device is opened; on a machine
// without a sound card ALSA then prints a page of "ALSA lib ..." lines through its default
// error handler, and OpenAL Soft its own warnings.
//
// A user who sets ALSOFT_LOGLEVEL asks for those messages: then everything is left as it is.
#pragma once

namespace platform {

// Before the sound library is loaded: OpenAL Soft's log level 0 and a silent ALSA error
// handler (ALSA is held loaded for it until ReleaseSoundLibraryMessages).
void SilenceSoundLibraryMessages();
// After the sound library is unloaded.
void ReleaseSoundLibraryMessages();

// The one line a user sees when there is no sound: "marwick3d: WHY; running without sound",
// printed once a process.
void ReportNoSound(const char* why);

}  // namespace platform
