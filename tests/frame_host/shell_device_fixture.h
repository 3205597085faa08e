// A frame host whose Direct3D is the recording backend, serving a scene that counts its
// updates, draws and state restores: for the device set-up and the frame step.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "diagnostics/run_log.h"
#include "frame_host/frame_host.h"
#include "platform/gfx/gfx_recording.h"
#include "platform/os/clock.h"
#include "platform/window/headless/headless_windows.h"
#include "settings/saver_settings.h"

class CountingScene : public Scene {
 public:
  HRESULT Update(IDirect3DDevice8*, const FrameClock& clock, FrameView&) override {
    ++moves;
    lastElapsed = clock.elapsedMs;
    return S_OK;
  }
  bool Draw(IDirect3DDevice8*, const FrameView&) override {
    ++renders;
    return drawn;
  }
  bool drawn = true;  // what Draw answers
  HRESULT RestoreDeviceState(IDirect3DDevice8* device) override {
    ++restores;
    return Scene::RestoreDeviceState(device);
  }
  int moves = 0, renders = 0, restores = 0;
  float lastElapsed = -1;
};

class DeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::SetTickOffset(0);
    SelectDirect3DBackend({.backend = GfxBackend::Recording, .recording = &rec});
    settings.UseDesktopSettings = 0;
    host = std::make_unique<FrameHost>(scene, settings, log);
  }
  void TearDown() override {
    host.reset();
    SelectDirect3DBackend({});
    platform::SetTickOffset(0);
    platform::headless::Uninstall();
  }
  // The adapter list, then the device on a window of the headless backend.
  int SetUpDevice(bool windowed = false) {
    EXPECT_EQ(host->adapters().Init(nullptr), 0);
    window = platform::headless::AddForeignWindow("Test", "Test", RECT{0, 0, 600, 400});
    return host->SetUpDevice(window, windowed);
  }

  RecordingControl rec;
  CountingScene scene;
  SaverSettings settings{};
  RunLog log;
  std::unique_ptr<FrameHost> host;
  HWND window = 0;
};
