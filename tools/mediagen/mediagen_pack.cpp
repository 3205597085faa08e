// mediagen_pack SRCDIR ARCHIVE
// Packs every file under SRCDIR into ARCHIVE in the layout of the executable's media archives
// (packing/media_tree_packer.h). The archive is written beside its name and renamed into
// place, so an interrupted build never leaves half an archive.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "packing/media_tree_packer.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SRCDIR ARCHIVE\n", argv[0]);
    return 2;
  }
  const fs::path target = argv[2];
  try {
    const std::vector<std::uint8_t> archive = mediagen::PackMediaTree(argv[1]);
    if (target.has_parent_path()) fs::create_directories(target.parent_path());
    const fs::path partial = target.string() + ".partial";
    {
      std::ofstream out(partial, std::ios::binary | std::ios::trunc);
      out.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
      if (!out) throw std::runtime_error("cannot write " + partial.string());
    }
    fs::rename(partial, target);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "mediagen_pack: %s\n", e.what());
    return 1;
  }
  return 0;
}
