// A SaverShell whose Direct3D is the recording backend, with its settings in reach and its
// frame hooks counted: for the device set-up and the frame step.
#pragma once
#include <gtest/gtest.h>

#include "platform/gfx/gfx_recording.h"
#include "platform/os/clock.h"
#include "platform/window/headless/headless_windows.h"
#include "shell/saver_shell.h"

class DeviceShell : public SaverShell {
 public:
  using SaverShell::lastFrameTime_;
  using SaverShell::mode_;
  using SaverShell::settings_;

  HRESULT FrameMove(IDirect3DDevice8*, float elapsedMs) override {
    ++moves;
    lastElapsed = elapsedMs;
    return S_OK;
  }
  HRESULT Render(IDirect3DDevice8*) override {
    ++renders;
    return S_OK;
  }
  HRESULT RestoreDeviceState(IDirect3DDevice8* device) override {
    ++restores;
    return SaverShell::RestoreDeviceState(device);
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
    shell = std::make_unique<DeviceShell>();
    shell->settings_.UseDesktopSettings = 0;
  }
  void TearDown() override {
    shell.reset();
    SelectDirect3DBackend({});
    platform::SetTickOffset(0);
    platform::headless::Uninstall();
  }
  // The adapter list, then the device on a window of the headless backend.
  int SetUpDevice() {
    EXPECT_EQ(shell->adapters().Init(nullptr), 0);
    window = platform::headless::AddForeignWindow("Test", "Test", RECT{0, 0, 600, 400});
    return shell->SetUpDevice(window);
  }

  RecordingControl rec;
  std::unique_ptr<DeviceShell> shell;
  HWND window = 0;
};
