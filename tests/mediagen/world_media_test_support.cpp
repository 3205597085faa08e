#include "world_media_test_support.h"

#include <stdexcept>

#include "world/glyph_outline.h"
#include "world/world_media.h"

const std::map<std::string, std::vector<std::uint8_t>>& WorldFiles() {
  static const auto files = [] {
    std::map<std::string, std::vector<std::uint8_t>> m;
    for (auto& f : mediagen::world::BuildWorldMedia(mediagen::world::kNumeralFontPath)) m[f.path] = std::move(f.bytes);
    return m;
  }();
  return files;
}

const std::vector<std::uint8_t>& WorldFile(const std::string& path) {
  const auto it = WorldFiles().find(path);
  if (it == WorldFiles().end()) throw std::runtime_error("no generated file " + path);
  return it->second;
}
