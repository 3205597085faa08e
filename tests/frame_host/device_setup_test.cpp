#include <gtest/gtest.h>

#include "frame_host/gamma.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "shell_device_fixture.h"

namespace {
const RecordedCall* NthCall(const RecordingControl& rec, const char* name, int n) {
  for (const RecordedCall& c : rec.calls) {
    if (c.name == name && n-- == 0) return &c;
  }
  return nullptr;
}
}  // namespace

TEST_F(DeviceTest, the_selected_mode_makes_the_device_and_the_loading_screen_is_presented_twice) {
  host->adapters().Init(nullptr);
  host->adapters().SelectMode(1024, 768, 32, 0);
  window = platform::headless::AddForeignWindow("Test", "Test", RECT{0, 0, 600, 400});
  const std::uint32_t parity = host->frameParity();
  ASSERT_EQ(host->SetUpDevice(window, false), 0);
  ASSERT_NE(host->device(), nullptr);
  const D3DPRESENT_PARAMETERS& pp = host->presentParams();
  EXPECT_EQ(pp.BackBufferWidth, 1024u);
  EXPECT_EQ(pp.BackBufferHeight, 768u);
  EXPECT_EQ(pp.BackBufferFormat, D3DFMT_X8R8G8B8);
  EXPECT_EQ(pp.Windowed, FALSE);
  EXPECT_EQ(pp.EnableAutoDepthStencil, TRUE);
  EXPECT_EQ(pp.AutoDepthStencilFormat, D3DFMT_D32);
  EXPECT_EQ(pp.SwapEffect, D3DSWAPEFFECT_DISCARD);
  EXPECT_EQ(scene.restores, 1);
  EXPECT_EQ(rec.Count("Present"), 2u);
  EXPECT_EQ(host->frameParity(), parity);  // two flips: back where it was
  const RecordedCall* create = rec.Last("CreateDevice");
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->args[3], D3DCREATE_HARDWARE_VERTEXPROCESSING);
  EXPECT_GE(g_vertexBuffers.vertexCount(), 1);  // the read-out's screen quad
}

TEST_F(DeviceTest, a_device_is_full_screen_or_windowed_as_asked_at_the_window_size) {
  for (const bool windowed : {false, true}) {
    host = std::make_unique<FrameHost>(scene, settings, log);
    settings.UseDesktopSettings = 1;  // the window's own size
    ASSERT_EQ(SetUpDevice(windowed), 0) << windowed;
    const D3DPRESENT_PARAMETERS& pp = host->presentParams();
    EXPECT_EQ(pp.Windowed, windowed ? TRUE : FALSE) << windowed;
    EXPECT_EQ(pp.BackBufferWidth, 600u) << windowed;
    EXPECT_EQ(pp.BackBufferHeight, 400u) << windowed;
    const RecordedCall* create = rec.Last("CreateDevice");
    ASSERT_NE(create, nullptr);
    EXPECT_EQ(create->args[2], static_cast<DWORD>(window)) << windowed;
  }
}

TEST_F(DeviceTest, a_refused_device_falls_back_to_a_safe_one_then_gives_up) {
  rec.failCreateDevice = 1;
  ASSERT_EQ(SetUpDevice(), 0);
  const RecordedCall* safe = NthCall(rec, "CreateDevice", 1);
  ASSERT_NE(safe, nullptr);
  EXPECT_EQ(safe->args[3], D3DCREATE_SOFTWARE_VERTEXPROCESSING);
  EXPECT_EQ(safe->args[4], 640u);
  EXPECT_EQ(safe->args[5], 480u);
  EXPECT_EQ(safe->args[6], static_cast<DWORD>(D3DFMT_R5G6B5));
  EXPECT_EQ(host->presentParams().AutoDepthStencilFormat, D3DFMT_D16);
  EXPECT_EQ(host->presentParams().MultiSampleType, D3DMULTISAMPLE_NONE);

  rec.failCreateDevice = 2;
  FrameHost second(scene, settings, log);
  second.adapters().Init(nullptr);
  EXPECT_EQ(second.SetUpDevice(window, false), 2);
  EXPECT_EQ(second.device(), nullptr);
}

TEST_F(DeviceTest, desktop_settings_take_the_window_size_and_no_24_bit_back_buffer) {
  rec.desktop = {1280, 1024, 60, D3DFMT_R8G8B8};
  settings.UseDesktopSettings = 1;
  ASSERT_EQ(SetUpDevice(), 0);
  EXPECT_EQ(host->presentParams().BackBufferWidth, 600u);
  EXPECT_EQ(host->presentParams().BackBufferHeight, 400u);
  EXPECT_EQ(host->presentParams().BackBufferFormat, D3DFMT_R5G6B5);
}

TEST_F(DeviceTest, no_hardware_vertex_shaders_means_software_processing) {
  rec.vertexShaderVersion = 0;
  ASSERT_EQ(SetUpDevice(), 0);
  EXPECT_EQ(rec.Last("CreateDevice")->args[3], D3DCREATE_SOFTWARE_VERTEXPROCESSING);
}

TEST_F(DeviceTest, the_gamma_setting_reaches_the_device_ramp) {
  settings.GmCntrl = 200;
  ASSERT_EQ(SetUpDevice(), 0);
  D3DGAMMARAMP ramp{};
  host->device()->GetGammaRamp(&ramp);
  EXPECT_EQ(ramp.red[0], 38325);
  EXPECT_EQ(ramp.blue[255], 65355);
}
