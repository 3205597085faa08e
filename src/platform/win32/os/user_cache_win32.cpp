// Windows goes without a cache: textures are made from the media at every start.
#include "platform/os/user_cache.h"

namespace platform {

std::string UserCacheFolder() { return {}; }
bool PrepareCacheFolder(const std::string&, std::string*) { return false; }
bool ReadCacheFile(const std::string&, const std::string&, std::size_t, std::vector<std::uint8_t>*) {
  return false;
}
bool WriteCacheFile(const std::string&, const std::string&, const void*, std::size_t) { return false; }
void RemoveCacheFilesExcept(const std::string&, const std::string&, std::string_view,
                            const std::set<std::string>&) {}

}  // namespace platform
