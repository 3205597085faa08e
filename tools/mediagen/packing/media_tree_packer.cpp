#include "packing/media_tree_packer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>

#include "rar_writer.h"

namespace fs = std::filesystem;

namespace mediagen {
namespace {

std::string EntryName(const fs::path& relative) {
  std::string name;
  for (const fs::path& part : relative) {
    if (!name.empty()) name += '\\';
    name += part.string();
  }
  return name;
}

std::vector<std::uint8_t> ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

std::vector<std::uint8_t> PackMediaTree(const fs::path& folder) {
  std::set<std::string> directories;
  std::vector<rar::ArchiveFile> files;
  if (fs::is_directory(folder)) {
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
      const fs::path relative = fs::relative(entry.path(), folder);
      if (entry.is_directory()) {
        directories.insert(EntryName(relative));
      } else if (entry.is_regular_file()) {
        files.push_back({EntryName(relative), ReadWhole(entry.path())});
      }
    }
  }
  std::sort(files.begin(), files.end(), [](const rar::ArchiveFile& a, const rar::ArchiveFile& b) { return a.name < b.name; });
  return rar::WriteStoredArchive(std::vector<std::string>(directories.begin(), directories.end()), files);
}

}  // namespace mediagen
