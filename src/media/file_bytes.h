// The loaders' "bytes in memory, else the file on disk" rule in one place.
//
//   std::vector<std::uint8_t> file;
//   if (!BytesOrFile(fileName, data, size, file)) return E_FAIL;   // data/size now set
#pragma once
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <vector>

// When data is null, reads fileName whole into `storage` and points data and size at it;
// false when the file cannot be opened. Given bytes are left as they are.
inline bool BytesOrFile(const char* fileName, const std::uint8_t*& data, std::size_t& size,
                        std::vector<std::uint8_t>& storage) {
  if (data != nullptr) return true;
  std::ifstream in(fileName ? fileName : "", std::ios::binary);
  if (!in) return false;
  storage.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  data = storage.data();
  size = storage.size();
  return true;
}
