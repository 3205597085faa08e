#include "platform/os/user_cache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/os/user_files.h"

namespace platform {
namespace {
constexpr std::string_view kPartSuffix = ".part";

bool EndsWith(std::string_view name, std::string_view suffix) {
  return name.size() >= suffix.size() && name.substr(name.size() - suffix.size()) == suffix;
}

// A name that stays inside the folder.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The folder opened without following a link at its end, once it is known to be a folder of
// this user that no one else may write in (so no one else can plant anything in it); -1 with
// *why set otherwise.
int OpenTrustedFolder(const std::string& folder, std::string* why) {
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    if (why != nullptr) {
      const int error = errno;
      struct stat info {};
      const bool link = lstat(folder.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
      *why = link ? "it is a link" : error == ENOTDIR ? "it is not a folder" : std::strerror(error);
    }
    return -1;
  }
  struct stat info {};
  const char* refusal = nullptr;
  if (fstat(fd, &info) != 0 || !S_ISDIR(info.st_mode)) {
    refusal = "it is not a folder";
  } else if (info.st_uid != geteuid()) {
    refusal = "it belongs to another user";
  } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
    refusal = "other users may write in it";
  }
  if (refusal != nullptr) {
    close(fd);
    if (why != nullptr) *why = refusal;
    return -1;
  }
  return fd;
}

// Closes the folder's descriptor at the end of a call.
struct FolderFd {
  int fd;
  ~FolderFd() {
    if (fd >= 0) close(fd);
  }
};

// A name no other process can foresee, so no one can have put anything there beforehand.
bool RandomToken(std::string* token) {
  unsigned char bytes[8];
  std::size_t done = 0;
  while (done < sizeof bytes) {
    const ssize_t got = getrandom(bytes + done, sizeof bytes - done, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    done += static_cast<std::size_t>(got);
  }
  char text[2 * sizeof bytes + 1];
  for (std::size_t i = 0; i < sizeof bytes; ++i) std::snprintf(text + 2 * i, 3, "%02x", bytes[i]);
  *token = text;
  return true;
}

// "<stem><suffix>.<token>.part": a half-written file of this cache (tokens are letters and
// digits: a process id in older runs, random hexadecimal now).
bool IsPartName(std::string_view name, std::string_view suffix) {
  if (!EndsWith(name, kPartSuffix)) return false;
  name.remove_suffix(kPartSuffix.size());
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot + 1 == name.size()) return false;
  for (const char c : name.substr(dot + 1)) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
  }
  return EndsWith(name.substr(0, dot), suffix) && dot > suffix.size();
}
}  // namespace

bool PrepareCacheFolder(const std::string& folder, std::string* why) {
  if (folder.empty()) {
    if (why != nullptr) *why = "there is no folder for it";
    return false;
  }
  MakeFolders(folder);  // whatever is there now is checked below
  const int fd = OpenTrustedFolder(folder, why);
  if (fd < 0) return false;
  close(fd);
  return true;
}

std::string UserCacheFolder() {
  std::string folder;
  const char* cache = std::getenv("XDG_CACHE_HOME");
  // The XDG rules ignore a relative XDG_CACHE_HOME.
  if (cache != nullptr && cache[0] == '/') {
    folder = std::string(cache) + "/marwick3d";
  } else {
    const std::string home = HomeFolder();
    if (home.empty()) return {};
    folder = home + "/.cache/marwick3d";
  }
  std::string why;
  if (PrepareCacheFolder(folder, &why)) return folder;
  static bool told = false;  // a device made again must not say it again
  if (!told) {
    told = true;
    std::fprintf(stderr, "marwick3d: the texture cache %s is not used: %s\n", folder.c_str(),
                 why.c_str());
  }
  return {};
}

bool ReadCacheFile(const std::string& folder, const std::string& name, std::size_t maxBytes,
                   std::vector<std::uint8_t>* out) {
  if (!IsPlainName(name)) return false;
  const FolderFd dir{OpenTrustedFolder(folder, nullptr)};
  if (dir.fd < 0) return false;
  // Non-blocking and without following a link: a pipe or a link put in the file's place is
  // refused at once instead of hanging the start or reading someone else's file.
  const int fd = openat(dir.fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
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
  if (!IsPlainName(name)) return false;
  if (!folder.empty()) MakeFolders(folder);  // checked as it is opened
  const FolderFd dir{OpenTrustedFolder(folder, nullptr)};
  if (dir.fd < 0) return false;
  std::string temp;
  int fd = -1;
  // O_EXCL creates the file or fails: an existing file or a link at the name is never opened.
  for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
    std::string token;
    if (!RandomToken(&token)) return false;
    temp = name + "." + token + std::string(kPartSuffix);
    fd = openat(dir.fd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  const bool written = WriteAll(fd, std::string_view(static_cast<const char*>(data), size));
  if (close(fd) != 0 || !written || renameat(dir.fd, temp.c_str(), dir.fd, name.c_str()) != 0) {
    unlinkat(dir.fd, temp.c_str(), 0);
    return false;
  }
  return true;
}

void RemoveCacheFilesExcept(const std::string& folder, const std::string& suffix,
                            std::string_view header, const std::set<std::string>& keep) {
  const FolderFd dir{OpenTrustedFolder(folder, nullptr)};
  if (dir.fd < 0) return;
  const int listFd = dup(dir.fd);
  DIR* list = listFd >= 0 ? fdopendir(listFd) : nullptr;
  if (list == nullptr) {
    if (listFd >= 0) close(listFd);
    return;
  }
  const std::time_t now = std::time(nullptr);
  while (const dirent* entry = readdir(list)) {
    const std::string name = entry->d_name;
    const bool stale = EndsWith(name, suffix) && keep.count(name) == 0;
    const bool part = !stale && IsPartName(name, suffix);
    if (!stale && !part) continue;
    // Only a regular file that starts as this cache's files do is ours to remove: one left
    // half-written may hold less than the header, but nothing else.
    const int fd = openat(dir.fd, name.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) continue;
    struct stat info {};
    std::string start(header.size(), '\0');
    ssize_t got = -1;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && (!part || now - info.st_mtime > 60)) {
      got = pread(fd, start.data(), start.size(), 0);
    }
    close(fd);
    if (got < 0) continue;
    const auto length = static_cast<std::size_t>(got);
    const bool ours = part ? header.substr(0, length) == std::string_view(start).substr(0, length)
                           : length == header.size() && std::string_view(start) == header;
    if (ours) unlinkat(dir.fd, name.c_str(), 0);
  }
  closedir(list);
}

}  // namespace platform
