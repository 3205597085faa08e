// The resource objects every backend shares: textures with their level surfaces, depth and
// back-buffer surfaces, vertex and index buffers.
//
// They hold the Direct3D-visible description, the system copy (managed and system-memory
// pools), lock bookkeeping and one `backendHandle` slot for the backend. Each carries a small
// id, numbered per device in creation order, so recordings are identical run to run.
// Ownership: reference counted; the last Release hands the object back to its device, which
// lets the backend free its part and deletes it.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/d3d8.h"

class DeviceCore;
class GfxTexture;

enum class SurfaceKind { TextureLevel, DepthStencil, BackBuffer };

class GfxSurface final : public IDirect3DSurface8 {
public:
    GfxSurface(DeviceCore* device, SurfaceKind kind, const D3DSURFACE_DESC& desc, DWORD id,
               GfxTexture* owner, UINT level);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    HRESULT GetDesc(D3DSURFACE_DESC* desc) override;
    HRESULT LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect() override;

    DeviceCore* device() const { return device_; }
    SurfaceKind kind() const { return kind_; }
    const D3DSURFACE_DESC& desc() const { return desc_; }
    DWORD id() const { return id_; }
    GfxTexture* owner() const { return owner_; }
    UINT level() const { return level_; }
    void SetSize(UINT width, UINT height);  // back buffer and auto depth after Reset

    std::uintptr_t backendHandle = 0;

private:
    friend class DeviceCore;
    DeviceCore* device_;
    SurfaceKind kind_;
    D3DSURFACE_DESC desc_;
    DWORD id_;
    GfxTexture* owner_;  // texture levels: references count on the texture
    UINT level_;
    ULONG refs_ = 1;
};

class GfxTexture final : public IDirect3DTexture8 {
public:
    GfxTexture(DeviceCore* device, UINT width, UINT height, UINT levels, DWORD usage,
               D3DFORMAT format, D3DPOOL pool, DWORD id);
    ~GfxTexture() override;

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return levels_; }
    HRESULT GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) override;
    HRESULT GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) override;
    HRESULT LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) override;
    HRESULT UnlockRect(UINT level) override;

    DeviceCore* device() const { return device_; }
    DWORD id() const { return id_; }
    UINT width() const { return width_; }
    UINT height() const { return height_; }
    UINT levels() const { return levels_; }
    DWORD usage() const { return usage_; }
    D3DFORMAT format() const { return format_; }
    D3DPOOL pool() const { return pool_; }
    bool isRenderTarget() const { return (usage_ & D3DUSAGE_RENDERTARGET) != 0; }
    bool hasSystemCopy() const { return !isRenderTarget(); }
    bool anyLevelLocked() const { return lockedMask_ != 0; }
    UINT LevelWidth(UINT level) const;
    UINT LevelHeight(UINT level) const;
    UINT LevelPitch(UINT level) const;  // bytes per row (per block row for DXT)
    UINT LevelRows(UINT level) const;   // rows (block rows for DXT)
    // The system copy of a level; null while a managed level lives only in the backend
    // (between locks, where the backend reads it back: ReadsBackTexture).
    const std::uint8_t* LevelData(UINT level) const { return data_[level].empty() ? nullptr : data_[level].data(); }
    // Frees the system copy of a level the backend holds and can give back.
    void DropSystemLevel(UINT level);
    GfxSurface* Surface(UINT level) { return surfaces_[level].get(); }

    std::uintptr_t backendHandle = 0;
    std::uintptr_t backendExtra = 0;

private:
    friend class DeviceCore;
    DeviceCore* device_;
    UINT width_, height_, levels_;
    DWORD usage_;
    D3DFORMAT format_;
    D3DPOOL pool_;
    DWORD id_;
    ULONG refs_ = 1;
    std::uint32_t lockedMask_ = 0;
    std::uint32_t readOnlyMask_ = 0;
    std::vector<std::vector<std::uint8_t>> data_;
    std::vector<std::unique_ptr<GfxSurface>> surfaces_;
};

// Shared part of vertex and index buffers.
class GfxBuffer {
public:
    GfxBuffer(DeviceCore* device, UINT length, DWORD usage, D3DPOOL pool, DWORD id, bool isIndex)
        : device_(device), data_(length), usage_(usage), pool_(pool), id_(id), isIndex_(isIndex) {}
    virtual ~GfxBuffer() = default;

    DeviceCore* device() const { return device_; }
    DWORD id() const { return id_; }
    UINT length() const { return static_cast<UINT>(data_.size()); }
    const std::uint8_t* data() const { return data_.data(); }
    bool locked() const { return locked_; }
    bool isIndex() const { return isIndex_; }
    // Index buffers: the largest index stored (kept current on Unlock).
    UINT maxIndex() const { return maxIndex_; }

    std::uintptr_t backendHandle = 0;

protected:
    HRESULT DoLock(UINT offset, UINT size, BYTE** out, DWORD flags);
    HRESULT DoUnlock();
    ULONG DoRelease();

    DeviceCore* device_;
    std::vector<std::uint8_t> data_;
    DWORD usage_;
    D3DPOOL pool_;
    DWORD id_;
    bool isIndex_;
    bool locked_ = false;
    bool readOnly_ = false;
    UINT lockBegin_ = 0, lockEnd_ = 0;
    UINT maxIndex_ = 0;
    ULONG refs_ = 1;

    friend class DeviceCore;
};

class GfxVertexBuffer final : public IDirect3DVertexBuffer8, public GfxBuffer {
public:
    GfxVertexBuffer(DeviceCore* device, UINT length, DWORD usage, DWORD fvf, D3DPOOL pool, DWORD id)
        : GfxBuffer(device, length, usage, pool, id, false), fvf_(fvf) {}
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override { return DoRelease(); }
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_VERTEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override {
        return DoLock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return DoUnlock(); }
    HRESULT GetDesc(D3DVERTEXBUFFER_DESC* desc) override;
    DWORD fvf() const { return fvf_; }

private:
    DWORD fvf_;
};

class GfxIndexBuffer final : public IDirect3DIndexBuffer8, public GfxBuffer {
public:
    GfxIndexBuffer(DeviceCore* device, UINT length, DWORD usage, D3DPOOL pool, DWORD id)
        : GfxBuffer(device, length, usage, pool, id, true) {}
    ULONG AddRef() override { return ++refs_; }
    ULONG Release() override { return DoRelease(); }
    HRESULT GetDevice(IDirect3DDevice8** device) override;
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_INDEXBUFFER; }
    HRESULT Lock(UINT offset, UINT size, BYTE** data, DWORD flags) override {
        return DoLock(offset, size, data, flags);
    }
    HRESULT Unlock() override { return DoUnlock(); }
    HRESULT GetDesc(D3DINDEXBUFFER_DESC* desc) override;
};

// The largest index among `count` 16-bit indices starting at `first`.
UINT MaxIndex16(const std::uint8_t* data, UINT first, UINT count);
