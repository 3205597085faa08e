#include "platform/os/user_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <string_view>

#include "platform/os/user_files.h"

namespace platform {
namespace {
constexpr std::string_view kPartSuffix = ".part";

bool EndsWith(const std::string& name, std::string_view suffix) {
  return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}
}  // namespace

std::string UserCacheFolder() {
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // The XDG rules ignore a relative XDG_CACHE_HOME.
  if (cache != nullptr && cache[0] == '/') return std::string(cache) + "/marwick3d";
  const std::string home = HomeFolder();
  return home.empty() ? std::string() : home + "/.cache/marwick3d";
}

bool ReadCacheFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>* out) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0 &&
            static_cast<std::uint64_t>(info.st_size) <= maxBytes;
  if (ok) {
    out->resize(static_cast<std::size_t>(info.st_size));
    std::size_t done = 0;
    while (ok && done < out->size()) {
      const ssize_t got = read(fd, out->data() + done, out->size() - done);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) ok = false;
      else done += static_cast<std::size_t>(got);
    }
  }
  close(fd);
  return ok;
}

bool WriteCacheFile(const std::string& folder, const std::string& name, const void* data,
                    std::size_t size) {
  if (!MakeFolders(folder)) return false;
  const std::string path = folder + "/" + name;
  const std::string temp = path + "." + std::to_string(getpid()) + std::string(kPartSuffix);
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, std::string_view(static_cast<const char*>(data), size));
  if (close(fd) != 0 || !written || rename(temp.c_str(), path.c_str()) != 0) {
    unlink(temp.c_str());
    return false;
  }
  return true;
}

void RemoveCacheFilesExcept(const std::string& folder, const std::string& suffix,
                            const std::set<std::string>& keep) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    const std::string path = folder + "/" + name;
    if (EndsWith(name, suffix) && keep.count(name) == 0) {
      unlink(path.c_str());
    } else if (EndsWith(name, kPartSuffix)) {
      struct stat info {};
      if (stat(path.c_str(), &info) == 0 && now - info.st_mtime > 60) unlink(path.c_str());
    }
  }
  closedir(dir);
}

}  // namespace platform
