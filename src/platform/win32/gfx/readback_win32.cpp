// Reading the picture back from Windows' own device: the back buffer, locked (the offscreen
// device made it lockable), passed through the device's gamma ramp as a screen would show
// it, when the device has one.
#include "platform/gfx/gfx_readback.h"

#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

#include <cstdio>

namespace {
std::uint32_t RampLevel(WORD entry) { return (static_cast<std::uint32_t>(entry) + 128u) / 257u; }

void WriteToFile(void* context, void* data, int size) {
  auto* file = static_cast<std::FILE*>(context);
  if (size > 0) std::fwrite(data, 1, static_cast<std::size_t>(size), file);
}
}  // namespace

HRESULT ReadBackBuffer(IDirect3DDevice8* device, GfxImage* out) {
  if (device == nullptr || out == nullptr) return D3DERR_INVALIDCALL;
  IDirect3DSurface8* surface = nullptr;
  HRESULT hr = device->GetBackBuffer(0, D3DBACKBUFFER_TYPE_MONO, &surface);
  if (FAILED(hr)) return hr;
  D3DSURFACE_DESC desc{};
  surface->GetDesc(&desc);
  if (desc.Format != D3DFMT_X8R8G8B8 && desc.Format != D3DFMT_A8R8G8B8) {
    surface->Release();
    return D3DERR_NOTAVAILABLE;
  }
  D3DLOCKED_RECT locked{};
  hr = surface->LockRect(&locked, nullptr, D3DLOCK_READONLY);
  if (SUCCEEDED(hr)) {
    out->width = desc.Width;
    out->height = desc.Height;
    out->pixels.resize(std::size_t{desc.Width} * desc.Height);
    for (UINT y = 0; y < desc.Height; ++y) {
      std::memcpy(&out->pixels[std::size_t{y} * desc.Width],
                  static_cast<const BYTE*>(locked.pBits) + static_cast<std::size_t>(y) * locked.Pitch,
                  std::size_t{desc.Width} * 4);
    }
    surface->UnlockRect();
  }
  surface->Release();
  return hr;
}

HRESULT ReadPresentedFrame(IDirect3DDevice8* device, GfxImage* out) {
  const HRESULT hr = ReadBackBuffer(device, out);
  if (FAILED(hr)) return hr;
  D3DGAMMARAMP ramp{};
  device->GetGammaRamp(&ramp);
  // A windowed swap chain has no ramp of its own: Direct3D ignores SetGammaRamp there and
  // may answer with an empty one (Wine on a display without gamma does). The picture is
  // then the back buffer as drawn.
  if (ramp.red[255] == 0 && ramp.green[255] == 0 && ramp.blue[255] == 0) return D3D_OK;
  for (std::uint32_t& pixel : out->pixels) {
    const std::uint32_t r = RampLevel(ramp.red[(pixel >> 16) & 0xFF]);
    const std::uint32_t g = RampLevel(ramp.green[(pixel >> 8) & 0xFF]);
    const std::uint32_t b = RampLevel(ramp.blue[pixel & 0xFF]);
    pixel = (pixel & 0xFF000000u) | (r << 16) | (g << 8) | b;
  }
  return D3D_OK;
}

bool WritePng(const GfxImage& image, const std::string& path, std::string* error) {
  std::vector<unsigned char> rgba(image.pixels.size() * 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const std::uint32_t p = image.pixels[i];
    rgba[i * 4 + 0] = static_cast<unsigned char>(p >> 16);
    rgba[i * 4 + 1] = static_cast<unsigned char>(p >> 8);
    rgba[i * 4 + 2] = static_cast<unsigned char>(p);
    rgba[i * 4 + 3] = static_cast<unsigned char>(p >> 24);
  }
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    if (error != nullptr) *error = path + ": cannot be created";
    return false;
  }
  const int written = stbi_write_png_to_func(WriteToFile, file, static_cast<int>(image.width),
                                             static_cast<int>(image.height), 4, rgba.data(),
                                             static_cast<int>(image.width) * 4);
  const bool closed = std::fclose(file) == 0;
  if (written == 0 || !closed) {
    if (error != nullptr) *error = path + ": could not be written";
    return false;
  }
  return true;
}
