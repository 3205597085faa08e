// mediagen_world OUTDIR [--font FILE]
// Writes the world data (models, animation, terrain, object map, tracks, grass map, grass
// program) under OUTDIR/453/. Deterministic: the same inputs give the same bytes.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "world/glyph_outline.h"
#include "world/world_media.h"

int main(int argc, char** argv) {
  if (argc != 2 && !(argc == 4 && std::string(argv[2]) == "--font")) {
    std::fprintf(stderr, "usage: %s OUTDIR [--font FILE]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path outDir = argv[1];
  const std::string font = argc == 4 ? argv[3] : mediagen::world::kNumeralFontPath;
  try {
    for (const auto& file : mediagen::world::BuildWorldMedia(font)) {
      const std::filesystem::path path = outDir / file.path;
      std::filesystem::create_directories(path.parent_path());
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
      if (!out) {
        std::fprintf(stderr, "mediagen_world: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mediagen_world: %s\n", e.what());
    return 1;
  }
  return 0;
}
