// Presenting into an X11 window: the back buffer appears scaled to the window, the right way
// up, through the gamma ramp. Needs an X display; gfx_window.test.sh runs it under Xvfb
// (LIBGL_ALWAYS_SOFTWARE=1).
#include <chrono>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>

#include "../gfx_test_util.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/gfx/gfx_scene_picture.h"
#include "platform/window/messages.h"
#include "platform/window/window.h"

namespace {

void Pump() {
    MSG msg{};
    while (PeekMessageA(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

int Channel(D3DCOLOR c, int shift) { return static_cast<int>((c >> shift) & 0xFF); }

TEST(GfxWindow, present_fills_the_window_scaled_upright_and_through_gamma) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs an X display (gfx_window.test.sh runs this under Xvfb)";

    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "GfxWindowTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND window = CreateWindowExA(0, "GfxWindowTest", "gfx window test", WS_POPUP | WS_VISIBLE, 0, 0, 160,
                                  120, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0u);

    DeviceHolder h;
    h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
    ASSERT_NE(h.d3d, nullptr);
    D3DPRESENT_PARAMETERS p = TestPresentParameters(64, 48);
    ASSERT_EQ(h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p, &h.device),
              D3D_OK);
    IDirect3DDevice8* d = h.device;
    D3DGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i) {
        ramp.red[i] = ramp.green[i] = static_cast<WORD>(i * 257);
        ramp.blue[i] = static_cast<WORD>((255 - i) * 257);  // blue inverted
    }
    d->SetGammaRamp(D3DSGR_CALIBRATE, &ramp);

    // Top half red, bottom half green (blue 0 becomes 255 through the ramp).
    const D3DRECT top{0, 0, 64, 24}, bottom{0, 24, 64, 48};
    GfxImage shown;
    bool ok = false;
    for (int attempt = 0; attempt < 40 && !ok; ++attempt) {
        Pump();
        d->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
        d->Clear(1, &bottom, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
        ASSERT_EQ(d->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ok = CaptureWindow(window, &shown) == D3D_OK && shown.width == 160 &&
             Channel(shown.At(80, 20), 16) > 200;
    }
    ASSERT_TRUE(ok) << "the window never showed the frame";
    std::string error;
    EXPECT_TRUE(WritePng(shown, std::string(MARWICK_TEST_OUTPUT_DIR) + "/gfx_window.png", &error)) << error;
    // Scaled 64x48 -> 160x120: the top 60 rows red (+ blue 255 from the ramp), the rest green.
    EXPECT_EQ(shown.At(10, 10) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(shown.At(150, 50) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(shown.At(10, 110) & 0xFFFFFF, 0x00FFFFu);
    EXPECT_EQ(shown.At(150, 70) & 0xFFFFFF, 0x00FFFFu);

    h.Reset();
    DestroyWindow(window);
    UnregisterClassA("GfxWindowTest", 0);
}

// The scene drawn at half scale goes to a window of the back buffer's size in the present's
// one pass, with what was drawn over it after the scene in its place (rows counted from the
// top, as Direct3D's), all through the ramp.
TEST(GfxWindow, a_scaled_scene_and_what_is_drawn_over_it_show_upright_in_one_pass) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "needs an X display (gfx_window.test.sh runs this under Xvfb)";

    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "GfxWindowSceneTest";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND window = CreateWindowExA(0, "GfxWindowSceneTest", "gfx window test", WS_POPUP | WS_VISIBLE, 0, 0, 64,
                                  48, 0, 0, 0, nullptr);
    ASSERT_NE(window, 0u);

    DeviceHolder h;
    SetRenderScaleSetting(RenderScaleSetting{.automatic = false, .fixed = 0.5f});
    h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
    ASSERT_NE(h.d3d, nullptr);
    D3DPRESENT_PARAMETERS p = TestPresentParameters(64, 48);
    const HRESULT made = h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, window, D3DCREATE_HARDWARE_VERTEXPROCESSING, &p,
                                             &h.device);
    SetRenderScaleSetting({});
    ASSERT_EQ(made, D3D_OK);
    IDirect3DDevice8* d = h.device;
    D3DGAMMARAMP ramp{};
    for (int i = 0; i < 256; ++i) {
        ramp.red[i] = ramp.green[i] = static_cast<WORD>(i * 257);
        ramp.blue[i] = static_cast<WORD>((255 - i) * 257);  // blue inverted
    }
    d->SetGammaRamp(D3DSGR_CALIBRATE, &ramp);

    struct RhwVertex {
        float x, y, z, rhw;
        D3DCOLOR color;
    };
    const RhwVertex mark[4] = {{2, 10, 0.5f, 1, 0xFFFFFFFF}, {2, 2, 0.5f, 1, 0xFFFFFFFF},
                               {10, 10, 0.5f, 1, 0xFFFFFFFF}, {10, 2, 0.5f, 1, 0xFFFFFFFF}};
    const D3DRECT top{0, 0, 64, 24}, bottom{0, 24, 64, 48};
    GfxImage shown;
    bool ok = false;
    for (int attempt = 0; attempt < 40 && !ok; ++attempt) {
        Pump();
        d->BeginScene();
        BeginScenePicture(d);
        d->Clear(1, &top, D3DCLEAR_TARGET, 0xFFFF0000, 1.0f, 0);
        d->Clear(1, &bottom, D3DCLEAR_TARGET, 0xFF00FF00, 1.0f, 0);
        EndScenePicture(d);
        d->SetRenderState(D3DRS_ZENABLE, FALSE);
        d->SetRenderState(D3DRS_LIGHTING, FALSE);
        d->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, mark, sizeof(RhwVertex));  // white, top left
        d->EndScene();
        ASSERT_EQ(d->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ok = CaptureWindow(window, &shown) == D3D_OK && shown.width == 64 && Channel(shown.At(40, 10), 16) > 200;
    }
    ASSERT_TRUE(ok) << "the window never showed the frame";
    EXPECT_EQ(shown.At(5, 5) & 0xFFFFFF, 0xFFFF00u) << std::hex << shown.At(5, 5) << " (white, blue inverted)";
    EXPECT_EQ(shown.At(40, 5) & 0xFFFFFF, 0xFF00FFu);
    EXPECT_EQ(shown.At(5, 44) & 0xFFFFFF, 0x00FFFFu) << std::hex << shown.At(5, 44) << " (nothing drawn over here)";
    EXPECT_EQ(shown.At(40, 44) & 0xFFFFFF, 0x00FFFFu);

    h.Reset();
    DestroyWindow(window);
    UnregisterClassA("GfxWindowSceneTest", 0);
}

}  // namespace
