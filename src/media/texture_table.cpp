#include "media/texture_table.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "platform/gfx/d3dx/d3dx_texture.h"
#include "platform/os/message_box.h"
#include "platform/window/window.h"

TextureTable g_textureTable;

namespace {
bool NameMarksAlpha(const char* name) {
  const std::size_t n = std::strlen(name);
  if (n == 0) return false;
  const char last = name[n - 1];
  return last == 'a' || last == 'A' || last == 's' || last == 'S';
}
}  // namespace

void TextureTable::Init(IDirect3D8* direct3d, IDirect3DDevice8* newDevice,
                        D3DFORMAT adapterFormat, HWND owner) {
  if (newDevice == nullptr) return;
  window = owner;
  device = newDevice;
  D3DCAPS8 caps{};
  device->GetDeviceCaps(&caps);
  maxTextureWidth = static_cast<int>(caps.MaxTextureWidth);
  auto supported = [&](D3DFORMAT f) {
    return direct3d != nullptr && direct3d->CheckDeviceFormat(0, D3DDEVTYPE_HAL, adapterFormat, 0,
                                                              D3DRTYPE_TEXTURE, f) == D3D_OK;
  };
  fallbackFormat = supported(D3DFMT_A1R5G5B5) ? D3DFMT_A1R5G5B5 : D3DFMT_R5G6B5;
  compressionAvailable = false;
  for (D3DFORMAT f : {D3DFMT_DXT3, D3DFMT_DXT2, D3DFMT_DXT1, D3DFMT_DXT4, D3DFMT_DXT5}) {
    if (supported(f)) {
      compressedFormat = f;
      compressionAvailable = true;
      break;
    }
  }
}

TextureRef TextureTable::LoadFromMemory(const void* data, std::size_t size, const char* fileName,
                                        const char* folder) {
  TextureRef ref;
  SetRefText(ref.second, fileName);
  if (device == nullptr || count >= kCapacity) return ref;  // never past the last slot

  const int index = count++;
  Slot& slot = slots[index];
  slot.texture = nullptr;
  SetRefText(slot.name, fileName);
  SetRefText(slot.folder, folder);

  const D3DFORMAT format = NameMarksAlpha(slot.name) || !compressionAvailable
                               ? D3DFMT_UNKNOWN
                               : compressedFormat;
  const UINT bytes = static_cast<UINT>(std::min<std::size_t>(size, 0xFFFFFFFFu));
  HRESULT hr = D3DXCreateTextureFromFileInMemoryEx(device, data, bytes, 0, 0, 0, 0, format,
                                                   D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                                   nullptr, nullptr, &slot.texture);
  if (FAILED(hr)) {
    const UINT reduced = static_cast<UINT>(std::min(256, maxTextureWidth));
    hr = D3DXCreateTextureFromFileInMemoryEx(device, data, bytes, reduced, reduced, 0, 0,
                                             fallbackFormat, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                             D3DX_DEFAULT, 0, nullptr, nullptr, &slot.texture);
  }
  if (SUCCEEDED(hr)) {
    slot.loaded = true;
  } else {
    slot.loaded = false;
    slot.texture = nullptr;
    // The texts as the users of this saver have always read them.
    const std::string text =
        hr == D3DERR_OUTOFVIDEOMEMORY
            ? std::string("Not enought video memory to load ") + slot.name +
                  ". There why some objects will be white color."
            : std::string("Texture ") + slot.name +
                  " not loaded. There why some objects will be white color.";
    MessageBoxA(window, text.c_str(), "Warning!", MB_ICONWARNING);
    SetCursor(0);  // the box showed the cursor
  }
  ref.index = index;
  return ref;
}

void TextureTable::Bind(DWORD stage, const TextureRef& ref) {
  if (device == nullptr) return;
  if (ref.index == -1) {
    device->SetTexture(stage, nullptr);
    return;
  }
  if (ref.index < 0 || ref.index >= count || stage > 7) return;
  device->SetTexture(stage, slots[ref.index].texture);
}

void TextureTable::ReleaseAll() {
  for (int i = 0; i < count; ++i) {
    Slot& slot = slots[i];
    if (slot.texture != nullptr && slot.loaded) {
      slot.texture->Release();
      slot.texture = nullptr;
      slot.loaded = false;
    }
  }
}

void TextureTable::Reset() {
  ReleaseAll();
  for (int i = 0; i < count; ++i) slots[i] = Slot{};
  count = 0;
  device = nullptr;
  window = 0;
  compressionAvailable = false;
  maxTextureWidth = 0;
}
