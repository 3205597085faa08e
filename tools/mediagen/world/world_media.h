#pragma once
// Every file of the world data, as (path under the media folder, bytes). Paths use '/' and
// start with the archive's folder ("453/Models/0.EMD").
#include <cstdint>
#include <string>
#include <vector>

namespace mediagen::world {

struct MediaFile {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

std::vector<MediaFile> BuildWorldMedia(const std::string& fontPath);

}  // namespace mediagen::world
