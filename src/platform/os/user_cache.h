// A per-user folder for files that can always be made again (the texture cache), and the
// ways in and out of it that are safe beside another process doing the same and against
// anyone who plants files, links or pipes there.
//
// Linux: $XDG_CACHE_HOME/marwick3d when that is an absolute path, else ~/.cache/marwick3d.
// The folder is used only when it is a real folder (not a link) of this user that no one else
// may write in; every call opens it again and checks that, then works inside it alone.
// Windows goes without: UserCacheFolder() is empty there and nothing is cached.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder, made (0700) when missing; empty when there is none or when it is refused. A
// refusal is said once per process, in one line on stderr, and the run goes without a cache.
std::string UserCacheFolder();

// Makes `folder` when missing (0700, parents too) and checks that it can be trusted, as
// above; false with *why set when it cannot.
bool PrepareCacheFolder(const std::string& folder, std::string* why);

// The whole file `name` of the folder; false when it is missing, not a regular file (a link,
// a pipe, ...), unreadable or larger than maxBytes. Never waits on a pipe.
bool ReadCacheFile(const std::string& folder, const std::string& name, std::size_t maxBytes,
                   std::vector<std::uint8_t>* out);

// Writes a file in the folder (made as UserCacheFolder makes it when missing) under a new, unguessable name that only this call creates
// (never an existing file or link), then renames it into place: a reader sees the old file,
// no file or the whole new one, never a part. False on any error (nothing is left behind).
bool WriteCacheFile(const std::string& folder, const std::string& name, const void* data,
                    std::size_t size);

// Removes the folder's regular files whose names end with `suffix`, are not in `keep` and
// that start with `header` (files of this cache, of another version), and the half-written
// ones of such files older than a minute. Nothing else is touched; links are never followed.
void RemoveCacheFilesExcept(const std::string& folder, const std::string& suffix,
                            std::string_view header, const std::set<std::string>& keep);

}  // namespace platform
