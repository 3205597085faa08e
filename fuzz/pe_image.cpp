// Any bytes through the PE reader (tools/pe_image), then through everything a reader of its
// result does: each resource's bytes, the string table, lookups. Nothing may read outside the
// input, and what a successful read yields must lie within it.
// Seeds (fuzz/corpus/pe_image/): the reader tests' minimal PE32 (tests/pe_image/pe_fixture.cpp)
// and a 4.5 KB GUI program linked by mingw-w64 with a string table, a dialog, a custom-type
// resource and version information.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "pe_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Copy into a buffer of exactly `size` bytes so any overread is caught.
  const std::vector<std::uint8_t> bytes(data, data + size);
  PeImage image;
  std::string error;
  if (!ReadPeImage(bytes.data(), bytes.size(), &image, &error)) {
    if (error.empty()) __builtin_trap();  // a refusal always says why
    return 0;
  }
  unsigned sum = 0;
  for (const PeResource& r : image.resources) {
    if (static_cast<std::uint64_t>(r.fileOffset) + r.size > bytes.size()) __builtin_trap();
    const auto resource = PeResourceBytes(bytes.data(), bytes.size(), r);
    if (resource.size() != r.size) __builtin_trap();
    for (std::uint8_t b : resource) sum += b;
    sum += static_cast<unsigned>(PeResourceTypeText(r).size());
    if (r.typeName.empty() && r.name.empty() && image.Find(r.typeId, r.id) == nullptr) __builtin_trap();
    if (!r.typeName.empty() && r.name.empty() && image.Find(r.typeName, r.id) == nullptr) __builtin_trap();
  }
  for (std::uint32_t id = 0; id < 48; ++id) {
    std::string text;
    if (PeStringResource(bytes.data(), bytes.size(), image, id, &text)) sum += static_cast<unsigned>(text.size());
  }
  for (const std::string& dll : image.imports) {
    if (dll.empty() || dll.size() > 255) __builtin_trap();
    sum += image.Imports(dll) ? 1 : 0;
  }
  volatile unsigned sink = sum;
  (void)sink;
  return 0;
}
