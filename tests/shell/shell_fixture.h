// A SaverShell over the headless window backend, with its protected state in reach and its
// hooks recording what the shutdown and the loop call.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/d3d8.h"
#include "platform/gfx/gfx_recording.h"
#include "platform/os/clock.h"
#include "platform/window/headless/headless_windows.h"
#include "platform/window/messages.h"
#include "shell/saver_shell.h"

class TestShell : public SaverShell {
 public:
  using SaverShell::monitors_;
  using SaverShell::monitorCount_;
  using SaverShell::mode_;
  using SaverShell::hostWindow_;
  using SaverShell::hosted_;
  using SaverShell::mainWindow_;
  using SaverShell::settings_;
  using SaverShell::quit_;
  using SaverShell::platformFlag_;
  using SaverShell::passwordPlatform_;
  using SaverShell::passwordLibrary_;
  using SaverShell::verifyScreenSavePwd_;
  using SaverShell::frameParity_;
  using SaverShell::lastFrameTime_;
  using SaverShell::mouseMoveAllowance_;
  using SaverShell::previewLoop_;
  using SaverShell::previewBitmap_;
  using SaverShell::framesThisSecond_;
  using SaverShell::exitCode_;
  using SaverShell::SetUpPassword;

  void StopSound() override { calls.push_back("StopSound"); }
  void InitSound() override { calls.push_back("InitSound"); }
  HRESULT LoadScene(IDirect3DDevice8*) override {
    calls.push_back("LoadScene");
    if (duringLoad) duringLoad();
    return S_OK;
  }
  HRESULT AfterSceneLoad(IDirect3DDevice8*) override {
    calls.push_back("AfterSceneLoad");
    return S_OK;
  }
  HRESULT ReleaseDeviceObjects() override {
    calls.push_back("ReleaseDeviceObjects");
    return S_OK;
  }
  bool shutDown() const {
    for (const auto& c : calls) {
      if (c == "StopSound") return true;
    }
    return false;
  }
  std::vector<std::string> calls;
  std::function<void()> duringLoad;  // what happens while LoadScene runs
};

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::headless::Install();
    platform::SetTickOffset(0);
    // Direct3D answers from the recording backend: devices without pictures.
    Recording().Clear();
    SelectDirect3DBackend({.backend = GfxBackend::Recording, .recording = &Recording()});
  }
  void TearDown() override {
    SelectDirect3DBackend({});
    platform::SetTickOffset(0);
    platform::headless::Uninstall();
  }
  static RecordingControl& Recording() {
    static RecordingControl control;
    return control;
  }
  // Two side-by-side monitors; the second one to the right of the primary.
  static void TwoMonitors() {
    platform::window::DisplayDevice a, b;
    a.name = "\\\\.\\DISPLAY1";
    a.description = "Left";
    a.monitorName = "\\\\.\\DISPLAY1\\Monitor0";
    a.monitorDescription = "Panel A";
    a.flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP | DISPLAY_DEVICE_PRIMARY_DEVICE;
    a.rect = RECT{0, 0, 1280, 1024};
    b = a;
    b.name = "\\\\.\\DISPLAY2";
    b.description = "Right";
    b.flags = DISPLAY_DEVICE_ATTACHED_TO_DESKTOP;
    b.rect = RECT{1280, 0, 2560, 1024};
    platform::headless::SetDisplayDevices({a, b});
  }
  // A shell in `mode` with its windows made, as StartUp leaves it.
  static void Prepare(TestShell& shell, SaverMode mode, HWND host = 0) {
    shell.mode_ = mode;
    shell.hostWindow_ = host;
    ASSERT_EQ(shell.adapters().Init(nullptr), 0);
    shell.EnumerateMonitors();
    ASSERT_EQ(shell.CreateSaverWindows(), S_OK);
  }
};
