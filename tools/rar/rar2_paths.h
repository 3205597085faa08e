// Where an archive entry lands on disk when rar2 extracts it.
#pragma once
#include <filesystem>
#include <optional>
#include <string>

// DIR joined with the entry's components (`\` and `/` both separate them). Empty when the
// name would land outside DIR: an absolute name, a drive letter, a `..` component, or no
// component at all.
std::optional<std::filesystem::path> SafeEntryPath(const std::filesystem::path& dir,
                                                   const std::string& name);

// The archive name of a file given on the command line: `/` becomes `\`, leading `./`, `../`
// and `/` are dropped (so extraction keeps it inside the target folder).
std::string ArchiveNameFor(const std::string& path);
