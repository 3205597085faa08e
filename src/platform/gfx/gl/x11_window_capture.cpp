// What an X11 window shows, read back from the X server (XGetImage), for tests of the
// windowed present path.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/gfx/gfx_readback.h"

HRESULT CaptureWindow(HWND window, GfxImage* out) {
    if (!out || !window) return D3DERR_INVALIDCALL;
    Display* x = XOpenDisplay(nullptr);
    if (!x) return D3DERR_NOTAVAILABLE;
    HRESULT result = D3DERR_NOTAVAILABLE;
    XWindowAttributes attrs{};
    if (XGetWindowAttributes(x, static_cast<Window>(window), &attrs) && attrs.map_state == IsViewable) {
        XImage* image = XGetImage(x, static_cast<Window>(window), 0, 0,
                                  static_cast<unsigned>(attrs.width), static_cast<unsigned>(attrs.height),
                                  AllPlanes, ZPixmap);
        if (image) {
            out->width = static_cast<UINT>(attrs.width);
            out->height = static_cast<UINT>(attrs.height);
            out->pixels.resize(std::size_t{out->width} * out->height);
            for (int yy = 0; yy < attrs.height; ++yy) {
                for (int xx = 0; xx < attrs.width; ++xx) {
                    const unsigned long p = XGetPixel(image, xx, yy);
                    const auto r = static_cast<std::uint32_t>((p & image->red_mask) >> 16);
                    const auto g = static_cast<std::uint32_t>((p & image->green_mask) >> 8);
                    const auto b = static_cast<std::uint32_t>(p & image->blue_mask);
                    out->pixels[std::size_t(yy) * out->width + static_cast<std::size_t>(xx)] =
                        0xFF000000u | (r << 16) | (g << 8) | b;
                }
            }
            XDestroyImage(image);
            result = D3D_OK;
        }
    }
    XCloseDisplay(x);
    return result;
}
