// Small pieces every writer of a per-user file needs: where the home folder is, reading a
// whole file, writing a whole buffer to a descriptor, and replacing a file in one step.
#pragma once
#include <sys/types.h>

#include <string>
#include <string_view>

namespace platform {

// $HOME when it is an absolute path, else the password entry's folder; empty when neither.
std::string HomeFolder();

// mkdir -p with private permissions (0700) for what it creates; true when the folder is there.
bool MakeFolders(const std::string& folder);

// Writes every byte (retrying after signals); false on any error.
bool WriteAll(int fd, std::string_view text);

enum class FileRead { Ok, Missing, Failed };
// The whole file into `text` (untouched unless Ok); errno tells why it Failed.
FileRead ReadUserFile(const std::string& path, std::string& text);

// The new text replaces the file in one step (a temporary file beside it, renamed), with
// `mode`; on failure the old file is untouched and errno tells why.
bool ReplaceUserFile(const std::string& path, const std::string& text, mode_t mode);

// The file that `path` names once its symbolic links are followed (path itself when it is
// no link), so that a file kept elsewhere through a link is replaced there and the link
// stays. The end of the chain may not exist yet. Empty (errno ELOOP) for a chain too long
// or circular, or another error of reading it.
std::string FollowLinks(const std::string& path);

// The permissions of an existing file, or `fallback` when it cannot be read.
mode_t FileMode(const std::string& path, mode_t fallback);

}  // namespace platform
