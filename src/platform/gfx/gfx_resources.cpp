#include "platform/gfx/gfx_resources.h"

#include <algorithm>
#include <cstring>

#include "platform/gfx/device_core.h"

namespace {
UINT DxtBlockBytes(D3DFORMAT f) { return f == D3DFMT_DXT1 ? 8 : 16; }
}  // namespace

UINT MaxIndex16(const std::uint8_t* data, UINT first, UINT count) {
    UINT m = 0;
    const std::uint8_t* p = data + std::size_t{first} * 2;
    for (UINT i = 0; i < count; ++i) {
        std::uint16_t v;
        std::memcpy(&v, p + std::size_t{i} * 2, 2);
        m = std::max<UINT>(m, v);
    }
    return m;
}

// -- surfaces -------------------------------------------------------------------------------

GfxSurface::GfxSurface(DeviceCore* device, SurfaceKind kind, const D3DSURFACE_DESC& desc, DWORD id,
                       GfxTexture* owner, UINT level)
    : device_(device), kind_(kind), desc_(desc), id_(id), owner_(owner), level_(level) {}

ULONG GfxSurface::AddRef() {
    if (owner_) return owner_->AddRef();
    return ++refs_;
}

ULONG GfxSurface::Release() {
    if (owner_) return owner_->Release();
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) device_->ResourceDestroyed(this);
    return left;
}

HRESULT GfxSurface::GetDevice(IDirect3DDevice8** device) {
    if (!device) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT GfxSurface::GetDesc(D3DSURFACE_DESC* desc) {
    if (!desc) return device_->Refuse("Surface::GetDesc", GfxRule::NullArgument);
    *desc = desc_;
    return D3D_OK;
}

HRESULT GfxSurface::LockRect(D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    if (owner_) return owner_->LockRect(level_, locked, rect, flags);
    return device_->Refuse("Surface::LockRect", GfxRule::NotLockable, {id_});
}

HRESULT GfxSurface::UnlockRect() {
    if (owner_) return owner_->UnlockRect(level_);
    return device_->Refuse("Surface::UnlockRect", GfxRule::NotLockable, {id_});
}

void GfxSurface::SetSize(UINT width, UINT height) {
    desc_.Width = width;
    desc_.Height = height;
    desc_.Size = width * height * std::max(1u, D3dFormatBytesPerPixel(desc_.Format));
}

// -- textures -------------------------------------------------------------------------------

GfxTexture::GfxTexture(DeviceCore* device, UINT width, UINT height, UINT levels, DWORD usage,
                       D3DFORMAT format, D3DPOOL pool, DWORD id)
    : device_(device), width_(width), height_(height), levels_(levels), usage_(usage),
      format_(format), pool_(pool), id_(id) {
    data_.resize(levels);
    surfaces_.resize(levels);
    for (UINT l = 0; l < levels; ++l) {
        if (hasSystemCopy()) data_[l].assign(std::size_t{LevelPitch(l)} * LevelRows(l), 0);
        D3DSURFACE_DESC d{};
        d.Format = format;
        d.Type = D3DRTYPE_SURFACE;
        d.Usage = usage;
        d.Pool = pool;
        d.Size = LevelPitch(l) * LevelRows(l);
        d.Width = LevelWidth(l);
        d.Height = LevelHeight(l);
        surfaces_[l] = std::make_unique<GfxSurface>(device, SurfaceKind::TextureLevel, d, id, this, l);
    }
}

GfxTexture::~GfxTexture() = default;

UINT GfxTexture::LevelWidth(UINT level) const { return std::max(1u, width_ >> level); }
UINT GfxTexture::LevelHeight(UINT level) const { return std::max(1u, height_ >> level); }

UINT GfxTexture::LevelPitch(UINT level) const {
    if (D3dFormatIsDxt(format_)) return std::max(1u, (LevelWidth(level) + 3) / 4) * DxtBlockBytes(format_);
    UINT bpp = D3dFormatBytesPerPixel(format_);
    return LevelWidth(level) * (bpp ? bpp : 4);
}

UINT GfxTexture::LevelRows(UINT level) const {
    if (D3dFormatIsDxt(format_)) return std::max(1u, (LevelHeight(level) + 3) / 4);
    return LevelHeight(level);
}

ULONG GfxTexture::AddRef() { return ++refs_; }

ULONG GfxTexture::Release() {
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) device_->ResourceDestroyed(this);
    return left;
}

HRESULT GfxTexture::GetDevice(IDirect3DDevice8** device) {
    if (!device) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT GfxTexture::GetLevelDesc(UINT level, D3DSURFACE_DESC* desc) {
    if (!desc) return device_->Refuse("GetLevelDesc", GfxRule::NullArgument, {id_, level});
    if (level >= levels_) return device_->Refuse("GetLevelDesc", GfxRule::LevelOutOfRange, {id_, level});
    *desc = surfaces_[level]->desc();
    return D3D_OK;
}

HRESULT GfxTexture::GetSurfaceLevel(UINT level, IDirect3DSurface8** surface) {
    if (!surface) return device_->Refuse("GetSurfaceLevel", GfxRule::NullArgument, {id_, level});
    if (level >= levels_) {
        *surface = nullptr;
        return device_->Refuse("GetSurfaceLevel", GfxRule::LevelOutOfRange, {id_, level});
    }
    AddRef();
    *surface = surfaces_[level].get();
    return device_->Rec("GetSurfaceLevel", D3D_OK, {id_, level});
}

HRESULT GfxTexture::LockRect(UINT level, D3DLOCKED_RECT* locked, const RECT* rect, DWORD flags) {
    std::initializer_list<DWORD> args = {id_, level, flags};
    if (!locked) return device_->Refuse("LockRect", GfxRule::NullArgument, args);
    if (level >= levels_) return device_->Refuse("LockRect", GfxRule::LevelOutOfRange, args);
    if (!hasSystemCopy()) return device_->Refuse("LockRect", GfxRule::NotLockable, args);
    if (lockedMask_ & (1u << level)) return device_->Refuse("LockRect", GfxRule::LockWhileLocked, args);
    std::size_t offset = 0;
    if (rect) {
        const LONG w = static_cast<LONG>(LevelWidth(level));
        const LONG h = static_cast<LONG>(LevelHeight(level));
        if (rect->left < 0 || rect->top < 0 || rect->right > w || rect->bottom > h ||
            rect->left >= rect->right || rect->top >= rect->bottom)
            return device_->Refuse("LockRect", GfxRule::LockOutOfRange, args);
        if (D3dFormatIsDxt(format_)) {
            if ((rect->left % 4) || (rect->top % 4))
                return device_->Refuse("LockRect", GfxRule::LockOutOfRange, args);
            offset = std::size_t(rect->top / 4) * LevelPitch(level) +
                     std::size_t(rect->left / 4) * DxtBlockBytes(format_);
        } else {
            offset = std::size_t(rect->top) * LevelPitch(level) +
                     std::size_t(rect->left) * D3dFormatBytesPerPixel(format_);
        }
    }
    if (data_[level].empty()) {  // the level lives in the backend only: read it back
        data_[level].resize(std::size_t{LevelPitch(level)} * LevelRows(level));
        if (!device_->backend().ReadTextureLevel(*this, level, data_[level].data())) {
            data_[level].clear();
            return device_->Rec("LockRect", D3DERR_INVALIDCALL, args);
        }
    }
    lockedMask_ |= 1u << level;
    locked->Pitch = static_cast<int>(LevelPitch(level));
    locked->pBits = data_[level].data() + offset;
    if (flags & D3DLOCK_READONLY) readOnlyMask_ |= 1u << level;
    return device_->Rec("LockRect", D3D_OK, args);
}

HRESULT GfxTexture::UnlockRect(UINT level) {
    if (level >= levels_) return device_->Refuse("UnlockRect", GfxRule::LevelOutOfRange, {id_, level});
    if (!(lockedMask_ & (1u << level)))
        return device_->Refuse("UnlockRect", GfxRule::UnlockWithoutLock, {id_, level});
    lockedMask_ &= ~(1u << level);
    const bool readOnly = (readOnlyMask_ & (1u << level)) != 0;
    readOnlyMask_ &= ~(1u << level);
    device_->TextureLevelUnlocked(*this, level, !readOnly);
    return device_->Rec("UnlockRect", D3D_OK, {id_, level});
}

void GfxTexture::DropSystemLevel(UINT level) {
    if (level < levels_ && !(lockedMask_ & (1u << level))) std::vector<std::uint8_t>().swap(data_[level]);
}

// -- buffers --------------------------------------------------------------------------------

HRESULT GfxBuffer::DoLock(UINT offset, UINT size, BYTE** out, DWORD flags) {
    const char* name = isIndex_ ? "IndexBuffer::Lock" : "VertexBuffer::Lock";
    std::initializer_list<DWORD> args = {id_, offset, size, flags};
    if (!out) return device_->Refuse(name, GfxRule::NullArgument, args);
    if (locked_) return device_->Refuse(name, GfxRule::LockWhileLocked, args);
    const UINT len = length();
    if (offset > len || (size != 0 && std::uint64_t{offset} + size > len))
        return device_->Refuse(name, GfxRule::LockOutOfRange, args);
    if (size == 0) size = len - offset;
    locked_ = true;
    readOnly_ = (flags & D3DLOCK_READONLY) != 0;
    lockBegin_ = offset;
    lockEnd_ = offset + size;
    *out = data_.data() + offset;
    return device_->Rec(name, D3D_OK, args);
}

HRESULT GfxBuffer::DoUnlock() {
    const char* name = isIndex_ ? "IndexBuffer::Unlock" : "VertexBuffer::Unlock";
    if (!locked_) return device_->Refuse(name, GfxRule::UnlockWithoutLock, {id_});
    locked_ = false;
    if (!readOnly_) {
        if (isIndex_) {
            // Keep the largest index current; rescan the whole buffer only if it may have shrunk.
            const UINT total = static_cast<UINT>(data_.size() / 2);
            const UINT first = std::min(lockBegin_ / 2, total);
            const UINT last = std::min((lockEnd_ + 1) / 2, total);
            const UINT count = last - first;
            UINT m = MaxIndex16(data_.data(), first, count);
            if (m >= maxIndex_) {
                maxIndex_ = m;
            } else {
                maxIndex_ = MaxIndex16(data_.data(), 0, static_cast<UINT>(data_.size() / 2));
            }
        }
        device_->BufferUnlocked(*this, lockBegin_, lockEnd_);
    }
    return device_->Rec(name, D3D_OK, {id_});
}

ULONG GfxBuffer::DoRelease() {
    if (refs_ == 0) return 0;
    ULONG left = --refs_;
    if (left == 0) device_->ResourceDestroyed(this);
    return left;
}

HRESULT GfxVertexBuffer::GetDevice(IDirect3DDevice8** device) {
    if (!device) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT GfxVertexBuffer::GetDesc(D3DVERTEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_VERTEXDATA, D3DRTYPE_VERTEXBUFFER, usage_, pool_, length(), fvf_};
    return D3D_OK;
}

HRESULT GfxIndexBuffer::GetDevice(IDirect3DDevice8** device) {
    if (!device) return D3DERR_INVALIDCALL;
    device_->AddRef();
    *device = device_;
    return D3D_OK;
}

HRESULT GfxIndexBuffer::GetDesc(D3DINDEXBUFFER_DESC* desc) {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = {D3DFMT_INDEX16, D3DRTYPE_INDEXBUFFER, usage_, pool_, length()};
    return D3D_OK;
}
