// Reading pictures back from a device, and writing them as PNG files (libpng).
//
// Headless devices keep each presented frame (after the gamma ramp) for ReadPresentedFrame;
// on a window the same picture is produced on demand from the last back buffer. Pixels are
// 0xAARRGGBB, rows top first, as Direct3D addresses the screen. The recording device has no
// pictures and answers D3DERR_NOTAVAILABLE.
//
// On Windows (platform/win32/gfx) the device is the system's own: CreateOffscreenDevice,
// ReadPresentedFrame and WritePng (stb_image_write) are there; the rest serve Linux tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gfx/d3d8.h"

struct GfxImage {
    UINT width = 0;
    UINT height = 0;
    std::vector<std::uint32_t> pixels;  // width * height, row-major, top row first

    D3DCOLOR At(UINT x, UINT y) const { return pixels[std::size_t{y} * width + x]; }
};

// A device that draws without a screen, for pictures: the back buffer of params' size is the
// picture (on Linux a headless context; on Windows a hidden window's lockable back buffer).
// params is completed as the device needs it; the result is CreateDevice's.
HRESULT CreateOffscreenDevice(IDirect3D8* d3d, UINT adapter, DWORD flags,
                              D3DPRESENT_PARAMETERS* params, IDirect3DDevice8** device);

// The last presented frame, as shown (gamma applied).
HRESULT ReadPresentedFrame(IDirect3DDevice8* device, GfxImage* out);
// The back buffer as drawn so far (no gamma).
HRESULT ReadBackBuffer(IDirect3DDevice8* device, GfxImage* out);
// Level 0 of a render-target texture, through one of its surfaces.
HRESULT ReadRenderTarget(IDirect3DDevice8* device, IDirect3DSurface8* surface, GfxImage* out);

// What an X11 window shows now, read from the X server (24-bit TrueColor visuals); for tests
// of presenting into a window. D3DERR_NOTAVAILABLE without a display or an unmapped window.
HRESULT CaptureWindow(HWND window, GfxImage* out);

// Writes an 8-bit RGBA PNG (alpha kept). False with *error set when the file cannot be written.
bool WritePng(const GfxImage& image, const std::string& path, std::string* error);

// Counters of a device's backend, for benchmarks and state-cache tests.
struct GfxStats {
    std::uint64_t draws = 0;        // draw calls that reached the backend
    std::uint64_t glStateCalls = 0; // GL state-changing calls actually made (cache misses)
    std::uint64_t presents = 0;
};
GfxStats GetGfxStats(IDirect3DDevice8* device);
