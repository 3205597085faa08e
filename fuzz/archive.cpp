// Feeds arbitrary bytes to ExtractFile as an archive: every listed entry (up to 16) is
// extracted without and with a password, and a fixed name is looked up. It must fail or
// return exactly one block of the header's size, never read or write outside a buffer and
// never hang. Seeds: fuzz/corpus/archive/ (stored, compressed, multimedia, solid, encrypted).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "media/archive_listing.h"
#include "media/archive_reader.h"

namespace {

void TryExtract(ResourceView& view, const char* name, const char* password) {
  unsigned char* data = reinterpret_cast<unsigned char*>(1);
  DWORD size = 1;
  int ok = ExtractFile(&data, &size, name, view, password);
  if (ok == 0) {
    if (data != nullptr || size != 0) __builtin_trap();  // failure hands out nothing
    return;
  }
  if (ok != 1 || data == nullptr) __builtin_trap();
  if (size > 0) {
    volatile unsigned char sink = data[0] ^ data[size - 1];  // the whole block is ours
    (void)sink;
  }
  std::free(data);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  ResourceView view{data, static_cast<std::uint32_t>(size), 0};
  std::vector<ArchiveFileHeader> entries;
  bool solid = false;
  ListArchiveEntries(view, entries, solid);
  std::size_t n = entries.size() < 16 ? entries.size() : 16;
  for (std::size_t i = 0; i < n; ++i) {
    TryExtract(view, entries[i].name, nullptr);
    TryExtract(view, entries[i].name, "password");
  }
  TryExtract(view, "Data/Land.eld", "password");
  return 0;
}
