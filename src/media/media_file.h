// One file taken out of a media archive for as long as it is being parsed.
//
//   ResourceView archive;
//   OpenMediaResource(archive, kSceneArchiveId);
//   MediaFile file(archive, "Data\\Land.eld");
//   if (file) terrain.Load(file.data(), file.size());
//   // the bytes are freed when `file` goes out of scope
#pragma once
#include <cstddef>
#include <cstdint>

#include "media/resource_view.h"

// Every loader passes the same short password; only encrypted entries would use it.
inline constexpr const char* kMediaPassword = "garden";

class MediaFile {
 public:
  MediaFile(ResourceView& archive, const char* name);
  ~MediaFile();
  MediaFile(const MediaFile&) = delete;
  MediaFile& operator=(const MediaFile&) = delete;

  explicit operator bool() const { return data_ != nullptr; }
  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

 private:
  unsigned char* data_ = nullptr;
  std::size_t size_ = 0;
};
