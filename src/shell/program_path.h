// The program's own path at the head of a raw Windows command line. The C runtime splits an
// unquoted path at its blanks ("C:\Program Files\Screen-Savers\marwick3d.scr /c" gives
// "C:\Program", "Files\Screen-Savers\marwick3d.scr", "/c"), and a '-' or '/' inside the
// rest of the path would then be read as the host's switch. This tells how many of the
// runtime's arguments after argv[0] still belong to the path.
#pragma once

// rawCommandLine: the process's command line as Windows gave it (GetCommandLine).
// modulePaths: the program's own file as the system names it (its long and its short 8.3
// form; null entries are skipped), compared without regard to case.
// argv/argc: the C runtime's arguments of that line.
// When the line does not start with one of the module paths, an unquoted argv[0] that names
// a folder but no program ("C:\Program") is taken to go on up to the first argument that ends
// in ".scr" or ".exe".
int ProgramPathContinuation(const char* rawCommandLine, const char* const* modulePaths,
                            int modulePathCount, int argc, const char* const* argv);
