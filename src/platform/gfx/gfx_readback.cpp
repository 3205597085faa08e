#include "platform/gfx/gfx_readback.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "platform/gfx/device_core.h"

HRESULT CreateOffscreenDevice(IDirect3D8* d3d, UINT adapter, DWORD flags,
                              D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device) {
    // Window 0: the headless context, an offscreen target of the back-buffer size.
    return d3d->CreateDevice(adapter, D3DDEVTYPE_HAL, 0, flags, params, device);
}

HRESULT ReadPresentedFrame(IDirect3DDevice8* device, GfxImage* out) {
    DeviceCore* core = AsDeviceCore(device);
    if (!core || !out) return D3DERR_INVALIDCALL;
    return core->backend().ReadPixels(nullptr, true, core->gamma(), out);
}

HRESULT ReadBackBuffer(IDirect3DDevice8* device, GfxImage* out) {
    DeviceCore* core = AsDeviceCore(device);
    if (!core || !out) return D3DERR_INVALIDCALL;
    return core->backend().ReadPixels(nullptr, false, core->gamma(), out);
}

HRESULT ReadRenderTarget(IDirect3DDevice8* device, IDirect3DSurface8* surface, GfxImage* out) {
    DeviceCore* core = AsDeviceCore(device);
    auto* s = static_cast<GfxSurface*>(surface);
    if (!core || !out || !s || s->device() != core) return D3DERR_INVALIDCALL;
    if (s->kind() == SurfaceKind::BackBuffer) return ReadBackBuffer(device, out);
    if (s->kind() != SurfaceKind::TextureLevel || !s->owner()->isRenderTarget() || s->level() != 0)
        return D3DERR_INVALIDCALL;
    return core->backend().ReadPixels(s, false, core->gamma(), out);
}

GfxStats GetGfxStats(IDirect3DDevice8* device) {
    DeviceCore* core = AsDeviceCore(device);
    return core ? core->backend().Stats() : GfxStats{};
}

bool WritePng(const GfxImage& image, const std::string& path, std::string* error) {
    auto fail = [&](const char* why) {
        if (error) *error = path + ": " + why;
        return false;
    };
    if (image.width == 0 || image.height == 0 ||
        image.pixels.size() != std::size_t{image.width} * image.height)
        return fail("empty or inconsistent image");
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file) return fail("cannot open for writing");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return fail("libpng cannot start");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return fail("libpng cannot start");
    }
    std::vector<png_byte> row(std::size_t{image.width} * 4);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return fail("write failed");
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_RGB_ALPHA,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (UINT y = 0; y < image.height; ++y) {
        for (UINT x = 0; x < image.width; ++x) {
            const std::uint32_t c = image.At(x, y);
            row[4 * x + 0] = static_cast<png_byte>(c >> 16);
            row[4 * x + 1] = static_cast<png_byte>(c >> 8);
            row[4 * x + 2] = static_cast<png_byte>(c);
            row[4 * x + 3] = static_cast<png_byte>(c >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // The last bytes leave stdio's buffer only now: a full disk shows up here or nowhere.
    FILE* raw = file.release();
    const bool flushed = std::fflush(raw) == 0 && std::ferror(raw) == 0;
    if (std::fclose(raw) != 0 || !flushed) return fail("write failed");
    return true;
}
