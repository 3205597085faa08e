// Every texture of the scene, created from image files in one process-wide table and bound
// by a small index. The table picks the pixel format (compressed when the device offers it,
// except for images whose name marks alpha: *.tga, *.dds), retries a failed load at a
// reduced 16-bit size, and tells the user once per texture that cannot be created at all;
// such objects then render untextured (white).
//
//   g_textureTable.Init(d3d, device, adapterFormat, window);   // after every device creation
//   TextureRef ref = g_textureTable.LoadFromMemory(bytes, size, "corona.tga", "Texture\\");
//   each frame: g_textureTable.Bind(0, ref);
//   at shutdown: g_textureTable.ReleaseAll();
//
// With a cache folder (cacheFolder, empty = none) the made levels of each texture are kept
// there (texture_cache_file.h) and a later start takes them from there instead of decoding
// and compressing the image again; the bytes are the same either way. A file that is
// refused is made again and rewritten. ReleaseAll leaves in the folder only the files this
// run used: the set of one media version.
#pragma once
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

#include "gpu_tables/texture_ref.h"
#include "platform/gfx/d3d8.h"

class TextureTable {
 public:
  static constexpr int kCapacity = 1000;

  struct Slot {
    IDirect3DTexture8* texture = nullptr;
    char name[128] = {};
    char folder[128] = {};
    bool loaded = false;
  };

  // Does nothing when device is null.
  void Init(IDirect3D8* direct3d, IDirect3DDevice8* device, D3DFORMAT adapterFormat, HWND window);
  // The caller keeps the bytes. Index -1 without a device or when the table is full.
  TextureRef LoadFromMemory(const void* data, std::size_t size, const char* fileName,
                            const char* folder);
  void Bind(DWORD stage, const TextureRef& ref);
  void ReleaseAll();
  // ReleaseAll, then forget every slot and the device (a test's end).
  void Reset();

 private:
  // The texture from its cache file; false when there is none the cache can trust.
  bool LoadCached(const struct TextureCacheKey& key, IDirect3DTexture8** texture);
  void StoreCached(const struct TextureCacheKey& key, IDirect3DTexture8* texture);

 public:

  bool compressionAvailable = false;
  D3DFORMAT compressedFormat = D3DFMT_UNKNOWN;
  D3DFORMAT fallbackFormat = D3DFMT_R5G6B5;
  int maxTextureWidth = 0;
  int count = 0;
  Slot slots[kCapacity];
  std::string cacheFolder;
  std::set<std::string> cacheFilesUsed;
  int cacheHits = 0, cacheWrites = 0;
  HWND window = 0;
  IDirect3DDevice8* device = nullptr;
};

// The process-wide table.
extern TextureTable g_textureTable;
