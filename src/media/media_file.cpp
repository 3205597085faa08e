#include "media/media_file.h"

#include <cstdlib>

#include "media/archive_reader.h"

MediaFile::MediaFile(ResourceView& archive, const char* name) {
  DWORD size = 0;
  if (ExtractFile(&data_, &size, name, archive, kMediaPassword) == 1) {
    size_ = size;
  } else {
    data_ = nullptr;
  }
}

MediaFile::~MediaFile() { std::free(data_); }
