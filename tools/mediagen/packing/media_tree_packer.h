#pragma once
// Packs a folder of loose media files into a RAR 2.x archive laid out like the executable's
// media archives: stored entries, every folder as a directory entry first, names relative to
// the folder with '\' separators, files sorted byte-wise (so the result never depends on the
// file system's listing order), no end block. A missing folder gives an archive with no
// entries. Throws std::runtime_error when a file cannot be read.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace mediagen {

std::vector<std::uint8_t> PackMediaTree(const std::filesystem::path& folder);

}  // namespace mediagen
