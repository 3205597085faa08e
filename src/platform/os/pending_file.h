// A file that takes the place of `path` only once it is whole.
//
//   std::string why;
//   if (!platform::CheckNewFile(path, &why)) ...   // before any long work: says why not
//   platform::PendingFile file;
//   if (!file.Open(path, &why)) ...
//   write the file at file.WritePath() ...
//   if (!file.Commit(&why)) ...                   // now `path` holds it
//
// The file is written under a new name of its own (created exclusively, never an existing
// file or link) in the folder of `path`, then renamed over it: until then `path` keeps what
// it held, and a run stopped by SIGTERM, SIGINT or SIGHUP removes the unfinished file as it
// ends. A `path` that is no regular file (a link, a device such as /dev/stdout, a pipe) is
// written in place, as the caller named it.
#pragma once
#include <string>

namespace platform {

// Whether a file can be written at `path`: its folder exists and may be written in, the
// name is not too long, and it is not a folder. False with *why (the system's reason).
bool CheckNewFile(const std::string& path, std::string* why);

class PendingFile {
 public:
  PendingFile() = default;
  ~PendingFile();  // an unfinished file is removed
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  // Creates the file to write (with the permissions `path` has, or a new file's); false
  // with *why on failure.
  bool Open(const std::string& path, std::string* why);
  // Where the writer opens and writes the file.
  const std::string& WritePath() const { return temp_.empty() ? path_ : temp_; }
  // `path` becomes the written file; false with *why (then `path` is as it was).
  bool Commit(std::string* why);

 private:
  void Discard();
  std::string path_;
  std::string temp_;  // empty when written in place
};

}  // namespace platform
