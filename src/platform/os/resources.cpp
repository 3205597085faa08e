#include "platform/os/resources.h"

#include <strings.h>

// Laid out by the assembly that resources/CMakeLists.txt generates: four quads per row,
// ended by a row of zeros.
struct ResourceEntry {
  const char* type;
  std::uint64_t id;
  const unsigned char* data;
  std::uint64_t size;
};
static_assert(sizeof(ResourceEntry) == 32, "must match the generated table");

extern "C" const ResourceEntry marwick_resource_table[];

HRSRC FindResourceA(HMODULE, int id, const char* type) {
  if (type == nullptr || id < 0) return nullptr;
  for (const ResourceEntry* e = marwick_resource_table; e->type != nullptr; ++e) {
    if (e->id == static_cast<std::uint64_t>(id) && strcasecmp(e->type, type) == 0) return e;
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) { return resource; }

const void* LockResource(HGLOBAL resource) { return resource ? resource->data : nullptr; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
  return resource ? static_cast<DWORD>(resource->size) : 0;
}
