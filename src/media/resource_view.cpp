#include "media/resource_view.h"

#include "platform/os/resources.h"

void OpenMediaResource(ResourceView& view, int id) {
  view = ResourceView{};
  HMODULE module = 0;  // this executable
  HRSRC resource = FindResourceA(module, id, kMediaDataType);
  if (resource == nullptr) return;
  HGLOBAL handle = LoadResource(module, resource);
  if (handle == nullptr) return;
  view.size = SizeofResource(module, resource);
  view.data = static_cast<const std::uint8_t*>(LockResource(handle));
  if (view.data == nullptr) view.size = 0;
}
