// A per-user folder for files that can always be made again (the texture cache), and the
// two ways in and out of it that are safe beside another process doing the same.
//
// Linux: $XDG_CACHE_HOME/marwick3d when that is an absolute path, else ~/.cache/marwick3d.
// Windows goes without: UserCacheFolder() is empty there and nothing is cached.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace platform {

// The folder (not created); empty when there is none.
std::string UserCacheFolder();

// The whole file; false when it is missing, unreadable or larger than maxBytes.
bool ReadCacheFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>* out);

// Writes a file in the folder (made with private permissions when missing) under a name of
// this process's own, then renames it into place: a reader sees the old file, no file or the
// whole new one, never a part. False on any error (nothing is left behind then).
bool WriteCacheFile(const std::string& folder, const std::string& name, const void* data,
                    std::size_t size);

// Removes the folder's files whose names end with `suffix` and are not in `keep`, and
// half-written files of other processes that are older than a minute.
void RemoveCacheFilesExcept(const std::string& folder, const std::string& suffix,
                            const std::set<std::string>& keep);

}  // namespace platform
