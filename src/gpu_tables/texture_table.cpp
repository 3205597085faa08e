#include "gpu_tables/texture_table.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "media/crc32.h"
#include "gpu_tables/texture_cache_file.h"
#include "platform/gfx/d3dx/d3dx_texture.h"
#include "platform/os/user_cache.h"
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
  TextureCacheKey key;
  if (!cacheFolder.empty()) {
    key = {Crc32(data, bytes), bytes, static_cast<std::uint32_t>(format),
           static_cast<std::uint32_t>(maxTextureWidth), kTextureEncoderVersion};
  }
  HRESULT hr = D3D_OK;
  if (cacheFolder.empty() || !LoadCached(key, &slot.texture)) {
    hr = D3DXCreateTextureFromFileInMemoryEx(device, data, bytes, 0, 0, 0, 0, format, D3DPOOL_MANAGED,
                                             D3DX_DEFAULT, D3DX_DEFAULT, 0, nullptr, nullptr, &slot.texture);
    if (SUCCEEDED(hr) && !cacheFolder.empty()) StoreCached(key, slot.texture);
  }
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

namespace {
// A level's rows between a locked surface (its own pitch) and a cache file's packed rows.
void CopyRows(std::uint8_t* to, std::size_t toPitch, const std::uint8_t* from, std::size_t fromPitch,
              std::uint32_t rowBytes, std::uint32_t rows) {
  for (std::uint32_t y = 0; y < rows; ++y) std::memcpy(to + y * toPitch, from + y * fromPitch, rowBytes);
}
}  // namespace

bool TextureTable::LoadCached(const TextureCacheKey& key, IDirect3DTexture8** texture) {
  const std::string name = TextureCacheFileName(key);
  std::vector<std::uint8_t> file;
  CachedTexture cached;
  if (!platform::ReadCacheFile(cacheFolder, name, 64u << 20, &file) ||
      !ReadTextureCacheFile(file.data(), file.size(), key, &cached, nullptr)) {
    return false;
  }
  IDirect3DTexture8* made = nullptr;
  if (FAILED(device->CreateTexture(cached.width, cached.height, static_cast<UINT>(cached.levels.size()), 0,
                                   static_cast<D3DFORMAT>(cached.format), D3DPOOL_MANAGED, &made))) {
    return false;
  }
  for (UINT l = 0; l < cached.levels.size(); ++l) {
    D3DSURFACE_DESC desc{};
    std::uint32_t rowBytes = 0, rows = 0;
    D3DLOCKED_RECT locked{};
    if (FAILED(made->GetLevelDesc(l, &desc)) ||
        !TextureCacheLevelShape(cached.format, desc.Width, desc.Height, &rowBytes, &rows) ||
        std::size_t{rowBytes} * rows != cached.levels[l].size() || FAILED(made->LockRect(l, &locked, nullptr, 0))) {
      made->Release();
      return false;
    }
    CopyRows(static_cast<std::uint8_t*>(locked.pBits), static_cast<std::size_t>(locked.Pitch),
             cached.levels[l].data(), rowBytes, rowBytes, rows);
    made->UnlockRect(l);
  }
  *texture = made;
  cacheFilesUsed.insert(name);
  ++cacheHits;
  return true;
}

void TextureTable::StoreCached(const TextureCacheKey& key, IDirect3DTexture8* texture) {
  CachedTexture cached;
  for (UINT l = 0; l < texture->GetLevelCount(); ++l) {
    D3DSURFACE_DESC desc{};
    std::uint32_t rowBytes = 0, rows = 0;
    D3DLOCKED_RECT locked{};
    if (FAILED(texture->GetLevelDesc(l, &desc)) ||
        !TextureCacheLevelShape(static_cast<std::uint32_t>(desc.Format), desc.Width, desc.Height, &rowBytes, &rows) ||
        FAILED(texture->LockRect(l, &locked, nullptr, D3DLOCK_READONLY))) {
      return;  // a format the cache does not hold: made from the image every time
    }
    if (l == 0) {
      cached.width = desc.Width;
      cached.height = desc.Height;
      cached.format = static_cast<std::uint32_t>(desc.Format);
    }
    std::vector<std::uint8_t> level(std::size_t{rowBytes} * rows);
    CopyRows(level.data(), rowBytes, static_cast<const std::uint8_t*>(locked.pBits),
             static_cast<std::size_t>(locked.Pitch), rowBytes, rows);
    texture->UnlockRect(l);
    cached.levels.push_back(std::move(level));
  }
  const std::vector<std::uint8_t> file = WriteTextureCacheFile(key, cached);
  const std::string name = TextureCacheFileName(key);
  if (platform::WriteCacheFile(cacheFolder, name, file.data(), file.size())) {
    cacheFilesUsed.insert(name);
    ++cacheWrites;
  }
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
  if (!cacheFolder.empty() && !cacheFilesUsed.empty()) {
    platform::RemoveCacheFilesExcept(cacheFolder, ".tex", kTextureCacheMagic, cacheFilesUsed);
  }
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
  cacheFolder.clear();
  cacheFilesUsed.clear();
  cacheHits = cacheWrites = 0;
}
