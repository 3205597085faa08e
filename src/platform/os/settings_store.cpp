#include "platform/os/settings_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

#include "platform/os/settings_store_file.h"
#include "platform/os/user_files.h"

namespace {
using platform::SettingsDocument;
using platform::SettingsKey;
using platform::HomeFolder;
using platform::WriteAll;

constexpr std::size_t kMaxOpenKeys = 32;
constexpr HKEY kFirstHandle = 0x1000;

struct OpenKey {
  bool used = false;
  std::string path;
  REGSAM access = 0;
};

struct StoreState {
  std::string folderOverride;
  OpenKey handles[kMaxOpenKeys];
  SettingsDocument unsaved;  // values set but not yet in the file, by key
  // Keys created while the file was damaged or unreadable: they exist for this process and
  // reach the file only with the user's next save, so the file is not replaced before then.
  SettingsDocument heldKeys;
  bool problemReported = false;
};

StoreState& State() {
  static StoreState state;
  return state;
}

std::string StoreFolder() {
  const StoreState& state = State();
  if (!state.folderOverride.empty()) return state.folderOverride;
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // The XDG rules ignore a relative XDG_CONFIG_HOME.
  if (config != nullptr && config[0] == '/') return std::string(config) + "/marwick3d";
  const std::string home = HomeFolder();
  if (home.empty()) return {};
  return home + "/.config/marwick3d";
}

std::string StoreFile() {
  const std::string folder = StoreFolder();
  return folder.empty() ? std::string() : folder + "/settings";
}

struct Loaded {
  SettingsDocument document;
  bool exists = false;
  bool damaged = false;
  bool readable = true;
};

// Says once per process what is wrong with the file and that the defaults are used.
void ReportProblem(const std::string& path, const std::string& what) {
  StoreState& state = State();
  if (state.problemReported) return;
  state.problemReported = true;
  std::fprintf(stderr,
               "marwick3d: the settings file %s %s; the default settings are used until new "
               "ones are saved\n",
               path.c_str(), what.c_str());
}

Loaded LoadFile(const std::string& path) {
  Loaded loaded;
  if (path.empty()) return loaded;  // no home folder: nothing stored
  // Non-blocking, so a FIFO put where the file should be cannot stop the program.
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    if (errno == ENOENT) return loaded;
    loaded.readable = false;
    ReportProblem(path, std::string("cannot be read (") + std::strerror(errno) + ")");
    return loaded;
  }
  loaded.exists = true;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    loaded.readable = false;
    ReportProblem(path, "cannot be read (it is not a regular file)");
    return loaded;
  }
  // One byte more than a settings file may hold, so the parser sees an oversized file; a
  // file that grows while it is read is cut there too.
  std::size_t capacity = SettingsDocument::kMaxFileBytes + 1;
  if (info.st_size >= 0 &&
      static_cast<std::size_t>(info.st_size) < capacity) {
    capacity = static_cast<std::size_t>(info.st_size) + 1;
  }
  std::vector<char> bytes(capacity);
  std::size_t size = 0;
  while (size < bytes.size()) {
    const ssize_t got = read(fd, bytes.data() + size, bytes.size() - size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      loaded.readable = false;
      ReportProblem(path, std::string("cannot be read (") + std::strerror(errno) + ")");
      break;
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
  }
  close(fd);
  if (!loaded.readable) return loaded;
  platform::SettingsParseResult parsed = platform::ParseSettingsFile(bytes.data(), size);
  if (parsed.damagedLine != 0) {
    // Nothing of a damaged file is used: a file cut short or half overwritten would
    // otherwise give some of the user's values and defaults for the rest.
    loaded.damaged = true;
    ReportProblem(path, "is damaged at line " + std::to_string(parsed.damagedLine) + " (" +
                            parsed.problem + ")");
    return loaded;
  }
  loaded.document = std::move(parsed.document);
  return loaded;
}

// Replaces the file as one step: temporary file beside it, fsync, rename, fsync of the
// folder. A settings file that is a link (dotfile managers keep them so) is replaced where
// the link leads, and the link stays. On any failure the old file stays as it was and the
// temporary file is removed.
LONG ReplaceFile(const std::string& path, const SettingsDocument& document,
                 bool keepDamagedCopy) {
  const std::string target = platform::FollowLinks(path);
  if (target.empty()) return ERROR_CANTWRITE;
  std::string temp = target + ".tmp-XXXXXX";
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return ERROR_CANTWRITE;
  const std::string text = platform::FormatSettingsFile(document);
  // A file the user keeps elsewhere keeps the permissions it was given.
  const bool written = fchmod(fd, platform::FileMode(target, 0600)) == 0 && WriteAll(fd, text) &&
                       fsync(fd) == 0;
  const bool closed = close(fd) == 0;
  if (!written || !closed) {
    unlink(temp.c_str());
    return ERROR_WRITE_FAULT;
  }
  if (keepDamagedCopy) {
    const std::string copy = target + ".damaged";
    unlink(copy.c_str());
    if (link(target.c_str(), copy.c_str()) != 0) {
      std::fprintf(stderr, "marwick3d: could not keep a copy of the damaged settings file\n");
    }
  }
  if (rename(temp.c_str(), target.c_str()) != 0) {
    unlink(temp.c_str());
    return ERROR_CANTWRITE;
  }
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : target.substr(0, slash + 1);
  const int dirFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return ERROR_SUCCESS;
}

// Holds the folder's lock file while a read-merge-write cycle runs, so two processes saving
// at once both keep their values. Without a lock file the save goes on unlocked.
class FolderLock {
 public:
  bool held() const { return fd_ >= 0; }
  // Never through a link and never a pipe: anything but a regular file there is no lock.
  explicit FolderLock(const std::string& folder)
      : fd_(open((folder + "/settings.lock").c_str(),
                 O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600)) {
    struct stat info {};
    if (fd_ >= 0 && (fstat(fd_, &info) != 0 || !S_ISREG(info.st_mode))) {
      close(fd_);
      fd_ = -1;
    }
    if (fd_ >= 0) {
      while (flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FolderLock() {
    if (fd_ >= 0) close(fd_);  // releases the lock
  }
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

 private:
  int fd_;
};

// Removes the temporary files of writers that died before their rename. Only the lock
// holder may do this: any temporary file it finds belongs to no living writer.
void RemoveLeftoverTempFiles(const std::string& folder) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return;
  while (const dirent* entry = readdir(dir)) {
    if (std::strncmp(entry->d_name, "settings.tmp-", 13) == 0) {
      unlinkat(dirfd(dir), entry->d_name, 0);
    }
  }
  closedir(dir);
}

// Writes every unsaved value (and `createKey`, when given) into the file, merged into what
// the file holds now. Unsaved values are forgotten only once they are in the file.
LONG SaveFile(const std::string* createKey) {
  StoreState& state = State();
  const std::string folder = StoreFolder();
  if (!platform::MakeFolders(folder)) return ERROR_CANTWRITE;
  const std::string path = folder + "/settings";
  const FolderLock lock(folder);
  if (lock.held()) RemoveLeftoverTempFiles(folder);
  Loaded loaded = LoadFile(path);
  if (!loaded.readable) return ERROR_ACCESS_DENIED;
  if (createKey != nullptr && loaded.document.AddKey(*createKey) == nullptr) {
    return ERROR_NO_SYSTEM_RESOURCES;
  }
  for (const SettingsKey& held : state.heldKeys.keys) {
    if (loaded.document.AddKey(held.path) == nullptr) return ERROR_NO_SYSTEM_RESOURCES;
  }
  for (const SettingsKey& changes : state.unsaved.keys) {
    SettingsKey* key = loaded.document.AddKey(changes.path);
    if (key == nullptr) return ERROR_NO_SYSTEM_RESOURCES;
    for (const platform::SettingsValue& value : changes.values) {
      if (!SettingsDocument::SetValue(*key, value.name, value.data)) {
        return ERROR_NO_SYSTEM_RESOURCES;
      }
    }
  }
  const LONG result = ReplaceFile(path, loaded.document, loaded.damaged);
  if (result == ERROR_SUCCESS) {
    state.unsaved.keys.clear();
    state.heldKeys.keys.clear();
  }
  return result;
}

OpenKey* Lookup(HKEY key) {
  if (key < kFirstHandle || key >= kFirstHandle + kMaxOpenKeys) return nullptr;
  OpenKey& open = State().handles[key - kFirstHandle];
  return open.used ? &open : nullptr;
}

// The full path below HKEY_CURRENT_USER of (parent, subKey); false for a bad parent or path.
bool ResolvePath(HKEY parent, const char* subKey, std::string& path) {
  std::string base;
  if (parent != HKEY_CURRENT_USER) {
    const OpenKey* open = Lookup(parent);
    if (open == nullptr) return false;
    base = open->path;
  }
  const std::string_view sub = subKey != nullptr ? subKey : "";
  if (sub.empty()) {
    path = base;
    return !path.empty();
  }
  path = base.empty() ? std::string(sub) : base + "\\" + std::string(sub);
  return platform::IsValidSettingsKeyPath(path);
}

LONG NewHandle(const std::string& path, REGSAM access, HKEY* result) {
  StoreState& state = State();
  for (std::size_t i = 0; i < kMaxOpenKeys; ++i) {
    if (!state.handles[i].used) {
      state.handles[i] = OpenKey{true, path, access};
      *result = kFirstHandle + i;
      return ERROR_SUCCESS;
    }
  }
  return ERROR_NO_SYSTEM_RESOURCES;
}
}  // namespace

LONG RegCreateKeyExA(HKEY key, const char* subKey, DWORD, char*, DWORD, REGSAM access, void*,
                     HKEY* result, DWORD* disposition) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = 0;
  if (key != HKEY_CURRENT_USER && Lookup(key) == nullptr) return ERROR_INVALID_HANDLE;
  std::string path;
  if (!ResolvePath(key, subKey, path)) return ERROR_BADKEY;
  const Loaded loaded = LoadFile(StoreFile());
  StoreState& state = State();
  const bool exists = loaded.document.FindKey(path) != nullptr ||
                      state.unsaved.FindKey(path) != nullptr ||
                      state.heldKeys.FindKey(path) != nullptr;
  if (!exists && (loaded.damaged || !loaded.readable)) {
    // The key exists from now on, but the damaged or unreadable file stays as it is until
    // the user saves.
    if (state.heldKeys.AddKey(path) == nullptr) return ERROR_NO_SYSTEM_RESOURCES;
  } else if (!exists) {
    const LONG saved = SaveFile(&path);
    if (saved != ERROR_SUCCESS) return saved;
  }
  if (disposition != nullptr) *disposition = exists ? REG_OPENED_EXISTING_KEY : REG_CREATED_NEW_KEY;
  return NewHandle(path, access, result);
}

LONG RegOpenKeyExA(HKEY key, const char* subKey, DWORD, REGSAM access, HKEY* result) {
  if (result == nullptr) return ERROR_INVALID_PARAMETER;
  *result = 0;
  if (key != HKEY_CURRENT_USER && Lookup(key) == nullptr) return ERROR_INVALID_HANDLE;
  std::string path;
  if (!ResolvePath(key, subKey, path)) return ERROR_FILE_NOT_FOUND;
  const Loaded loaded = LoadFile(StoreFile());
  if (loaded.document.FindKey(path) == nullptr && State().unsaved.FindKey(path) == nullptr &&
      State().heldKeys.FindKey(path) == nullptr) {
    return ERROR_FILE_NOT_FOUND;
  }
  return NewHandle(path, access, result);
}

LONG RegQueryValueExA(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  const OpenKey* open = Lookup(key);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  if ((open->access & KEY_QUERY_VALUE) == 0) return ERROR_ACCESS_DENIED;
  if (data != nullptr && size == nullptr) return ERROR_INVALID_PARAMETER;
  const std::string_view valueName = name != nullptr ? name : "";

  const platform::SettingsValue* found = nullptr;
  if (const SettingsKey* unsaved = State().unsaved.FindKey(open->path)) {
    found = SettingsDocument::FindValue(*unsaved, valueName);
  }
  Loaded loaded;
  if (found == nullptr) {
    loaded = LoadFile(StoreFile());
    if (const SettingsKey* stored = loaded.document.FindKey(open->path)) {
      found = SettingsDocument::FindValue(*stored, valueName);
    }
  }
  if (found == nullptr) return ERROR_FILE_NOT_FOUND;
  if (type != nullptr) *type = REG_DWORD;
  const DWORD available = size != nullptr ? *size : 0;
  if (size != nullptr) *size = sizeof(DWORD);
  if (data == nullptr) return ERROR_SUCCESS;
  if (available < sizeof(DWORD)) return ERROR_MORE_DATA;
  const DWORD value = found->data;
  std::memcpy(data, &value, sizeof value);
  return ERROR_SUCCESS;
}

LONG RegSetValueExA(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  const OpenKey* open = Lookup(key);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  if ((open->access & KEY_SET_VALUE) == 0) return ERROR_ACCESS_DENIED;
  const std::string_view valueName = name != nullptr ? name : "";
  if (type != REG_DWORD || size != sizeof(DWORD) || data == nullptr ||
      !platform::IsValidSettingsValueName(valueName)) {
    return ERROR_INVALID_PARAMETER;
  }
  DWORD value = 0;
  std::memcpy(&value, data, sizeof value);
  SettingsKey* changes = State().unsaved.AddKey(open->path);
  if (changes == nullptr || !SettingsDocument::SetValue(*changes, valueName, value)) {
    return ERROR_NO_SYSTEM_RESOURCES;
  }
  return ERROR_SUCCESS;
}

LONG RegFlushKey(HKEY key) {
  if (Lookup(key) == nullptr) return ERROR_INVALID_HANDLE;
  if (State().unsaved.keys.empty()) return ERROR_SUCCESS;
  return SaveFile(nullptr);
}

LONG RegCloseKey(HKEY key) {
  OpenKey* open = Lookup(key);
  if (open == nullptr) return ERROR_INVALID_HANDLE;
  *open = OpenKey{};
  if (State().unsaved.keys.empty()) return ERROR_SUCCESS;
  return SaveFile(nullptr);
}

namespace platform {
std::string SettingsStorePath() { return StoreFile(); }

void SetSettingsStoreFolderForTesting(const std::string& folder) {
  StoreState& state = State();
  state = StoreState{};
  state.folderOverride = folder;
}
}  // namespace platform
