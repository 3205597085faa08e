// The running saver of this session, for `marwick3d --stop`: the idle tools end the run they
// started on resume (swayidle's `resume`, hypridle's `on-resume`) with it, instead of a
// pkill that would end every saver on the machine, other users' too.
//
// A full-screen saver keeps its process id in $XDG_RUNTIME_DIR/marwick3d-saver-<display>.pid,
// <display> being the session's Wayland display (else its X display), so that two sessions
// of one user stop only their own. --stop signals that process only when it is still this
// user's run of this very executable: a stale file whose number was reused, or a file someone
// else made, is never obeyed.
#pragma once
#include <sys/types.h>

#include <string>

namespace platform {

// The file's path; empty without a usable runtime folder (unset, relative, not the user's
// own private folder) or without a display.
std::string SaverPidPath();

// Writes this process's id there (made anew under a name of its own, then renamed into
// place), unless the file names another saver that still runs. False, with *why, when it
// cannot.
bool WriteSaverPidFile(const std::string& path, std::string* why);

// Removes the file when it still holds this process's id (a later saver may have replaced
// it).
void RemoveSaverPidFile(const std::string& path);

enum class StopResult { Stopped, NoneRunning, Failed };

// Sends SIGTERM to the saver the file names, when it is this user's run of `executable`.
// *what says what happened, in a line.
StopResult StopSaver(const std::string& path, const std::string& executable, std::string* what);

// `marwick3d --stop`: StopSaver for this session and executable; the exit status (0 stopped
// or none running, 1 failed).
int RunStopCommand();

}  // namespace platform
