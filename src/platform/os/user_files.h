// Small pieces every writer of a per-user file needs: where the home folder is, and writing
// a whole buffer to a descriptor.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// $HOME when it is an absolute path, else the password entry's folder; empty when neither.
std::string HomeFolder();

// mkdir -p with private permissions (0700) for what it creates; true when the folder is there.
bool MakeFolders(const std::string& folder);

// Writes every byte (retrying after signals); false on any error.
bool WriteAll(int fd, std::string_view text);

}  // namespace platform
