#include "platform/gfx/d3dx/d3dx_texture.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/image_decoders.h"
#include "platform/gfx/d3dx/image_resample.h"
#include "platform/gfx/d3dx/pixel_format.h"

namespace {

bool IsDefault(DWORD v) { return v == 0 || v == D3DX_DEFAULT; }

bool FormatIsDefault(D3DFORMAT f) { return f == D3DFMT_UNKNOWN || static_cast<DWORD>(f) == D3DX_DEFAULT; }

// DXT1's single alpha bit is not asked for when a texture is only replaced.
bool WantsAlpha(D3DFORMAT f) { return f != D3DFMT_DXT1 && PixelFormatHasAlpha(f); }

// Asks the device's object whether it takes `format` as a texture with `usage`.
class FormatCheck {
public:
    explicit FormatCheck(IDirect3DDevice8* device) {
        D3DDISPLAYMODE mode{};
        if (SUCCEEDED(device->GetDisplayMode(&mode))) adapterFormat_ = mode.Format;
        if (FAILED(device->GetDirect3D(&d3d_))) d3d_ = nullptr;
    }
    ~FormatCheck() {
        if (d3d_) d3d_->Release();
    }
    FormatCheck(const FormatCheck&) = delete;
    FormatCheck& operator=(const FormatCheck&) = delete;

    bool Supported(D3DFORMAT format, DWORD usage) const {
        if (d3d_ == nullptr) return true;  // nothing to ask: let CreateTexture decide
        return SUCCEEDED(d3d_->CheckDeviceFormat(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, adapterFormat_, usage,
                                                 D3DRTYPE_TEXTURE, format));
    }

private:
    IDirect3D8* d3d_ = nullptr;
    D3DFORMAT adapterFormat_ = D3DFMT_X8R8G8B8;
};

// The requested format, or the nearest the device takes (and, when filling from an image,
// one this layer can write).
D3DFORMAT ChooseFormat(const FormatCheck& check, D3DFORMAT requested, DWORD usage, bool mustWrite) {
    if (check.Supported(requested, usage) && (!mustWrite || CanWritePixelFormat(requested))) return requested;
    static constexpr D3DFORMAT kWithAlpha[] = {D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4, D3DFMT_A1R5G5B5};
    static constexpr D3DFORMAT kOpaque[] = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5, D3DFMT_A8R8G8B8,
                                            D3DFMT_A1R5G5B5};
    const bool alpha = WantsAlpha(requested);
    for (D3DFORMAT f : alpha ? std::vector<D3DFORMAT>(std::begin(kWithAlpha), std::end(kWithAlpha))
                             : std::vector<D3DFORMAT>(std::begin(kOpaque), std::end(kOpaque))) {
        if (check.Supported(f, usage)) return f;
    }
    return D3DFMT_UNKNOWN;
}

HRESULT FillLevels(IDirect3DTexture8* texture, const Image& source, D3DFORMAT format, DWORD filter, DWORD mipFilter) {
    const DWORD levels = texture->GetLevelCount();
    Image level;
    for (DWORD i = 0; i < levels; ++i) {
        D3DSURFACE_DESC desc{};
        HRESULT hr = texture->GetLevelDesc(i, &desc);
        if (FAILED(hr)) return hr;
        if (i == 0) {
            level = ResizeImage(source, desc.Width, desc.Height, filter);
        } else {
            Image next = NextMipLevel(level, mipFilter);
            level = (next.width == desc.Width && next.height == desc.Height)
                        ? std::move(next)
                        : ResizeImage(level, desc.Width, desc.Height, mipFilter);
        }
        const bool dither = ((i == 0 ? filter : mipFilter) & D3DX_FILTER_DITHER) != 0;
        D3DLOCKED_RECT locked{};
        hr = texture->LockRect(i, &locked, nullptr, 0);
        if (FAILED(hr)) return hr;
        bool written = WriteImageLevel(level, format, dither, locked.pBits, locked.Pitch);
        hr = texture->UnlockRect(i);
        if (!written) return D3DERR_INVALIDCALL;
        if (FAILED(hr)) return hr;
    }
    return D3D_OK;
}

D3DXIMAGE_FILEFORMAT FileKind(const BYTE* data, UINT size) {
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) return D3DXIFF_JPG;
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') return D3DXIFF_BMP;
    return D3DXIFF_TGA;
}

}  // namespace

HRESULT D3DXCheckTextureRequirements(IDirect3DDevice8* device, UINT* width, UINT* height, UINT* mipLevels,
                                     DWORD usage, D3DFORMAT* format, D3DPOOL /*pool*/) {
    if (device == nullptr) return D3DERR_INVALIDCALL;
    D3DCAPS8 caps{};
    device->GetDeviceCaps(&caps);
    UINT w = (width && !IsDefault(*width)) ? *width : 256;
    UINT h = (height && !IsDefault(*height)) ? *height : 256;
    while ((caps.MaxTextureWidth && w > caps.MaxTextureWidth) || (caps.MaxTextureHeight && h > caps.MaxTextureHeight)) {
        w = std::max(1u, w / 2);
        h = std::max(1u, h / 2);
    }
    const UINT full = FullMipCount(w, h);
    if (width) *width = w;
    if (height) *height = h;
    if (mipLevels) *mipLevels = IsDefault(*mipLevels) ? full : std::min(*mipLevels, full);
    if (format) {
        D3DFORMAT requested = FormatIsDefault(*format) ? D3DFMT_A8R8G8B8 : *format;
        FormatCheck check(device);
        D3DFORMAT chosen = ChooseFormat(check, requested, usage & D3DUSAGE_RENDERTARGET, false);
        if (chosen == D3DFMT_UNKNOWN) return D3DERR_NOTAVAILABLE;
        *format = chosen;
    }
    return D3D_OK;
}

HRESULT D3DXCreateTexture(IDirect3DDevice8* device, UINT width, UINT height, UINT mipLevels, DWORD usage,
                          D3DFORMAT format, D3DPOOL pool, IDirect3DTexture8** texture) {
    if (texture) *texture = nullptr;
    if (device == nullptr || texture == nullptr) return D3DERR_INVALIDCALL;
    HRESULT hr = D3DXCheckTextureRequirements(device, &width, &height, &mipLevels, usage, &format, pool);
    if (FAILED(hr)) return hr;
    return device->CreateTexture(width, height, mipLevels, usage, format, pool, texture);
}

HRESULT D3DXCreateTextureFromFileInMemoryEx(IDirect3DDevice8* device, const void* data, UINT size, UINT width,
                                            UINT height, UINT mipLevels, DWORD usage, D3DFORMAT format,
                                            D3DPOOL pool, DWORD filter, DWORD mipFilter, D3DCOLOR colorKey,
                                            D3DXIMAGE_INFO* srcInfo, PALETTEENTRY* /*palette*/,
                                            IDirect3DTexture8** texture) {
    if (texture) *texture = nullptr;
    if (device == nullptr || data == nullptr || size == 0 || texture == nullptr) return D3DERR_INVALIDCALL;
    try {
        const BYTE* bytes = static_cast<const BYTE*>(data);
        Image image;
        std::string error;
        if (!DecodeImageFile(bytes, size, &image, &error)) return D3DXERR_INVALIDDATA;
        if (srcInfo) {
            *srcInfo = D3DXIMAGE_INFO{image.width, image.height, 1, 1, image.fileFormat, D3DRTYPE_TEXTURE,
                                      FileKind(bytes, size)};
        }
        if (colorKey != 0) {
            for (std::uint32_t& c : image.argb) {
                if (c == colorKey) c = 0;
            }
        }
        UINT w = IsDefault(width) ? image.width : width;
        UINT h = IsDefault(height) ? image.height : height;
        D3DFORMAT wanted = FormatIsDefault(format) ? image.fileFormat : format;
        HRESULT hr = D3DXCheckTextureRequirements(device, &w, &h, &mipLevels, usage, nullptr, pool);
        if (FAILED(hr)) return hr;
        FormatCheck check(device);
        D3DFORMAT chosen = ChooseFormat(check, wanted, usage & D3DUSAGE_RENDERTARGET, true);
        if (chosen == D3DFMT_UNKNOWN) return D3DERR_NOTAVAILABLE;

        IDirect3DTexture8* created = nullptr;
        hr = device->CreateTexture(w, h, mipLevels, usage, chosen, pool, &created);
        if (FAILED(hr)) return hr;  // D3DERR_OUTOFVIDEOMEMORY among others, unchanged
        hr = FillLevels(created, image, chosen, filter == D3DX_DEFAULT ? kD3dxDefaultFilter : filter,
                        mipFilter == D3DX_DEFAULT ? kD3dxDefaultMipFilter : mipFilter);
        if (FAILED(hr)) {
            created->Release();
            return hr;
        }
        *texture = created;
        return D3D_OK;
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
}

HRESULT D3DXCreateTextureFromFileInMemory(IDirect3DDevice8* device, const void* data, UINT size,
                                          IDirect3DTexture8** texture) {
    return D3DXCreateTextureFromFileInMemoryEx(device, data, size, D3DX_DEFAULT, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT, D3DX_DEFAULT, 0,
                                               nullptr, nullptr, texture);
}
