// A SaverShell over the headless window backend, its scene recording what the shutdown and
// the loop ask of it.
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

// The scene of a test shell: records what the shell asks of it.
class RecordingScene : public Scene {
 public:
  void StopSound(const SceneContext&) override { calls.push_back("StopSound"); }
  void StartSound(const SceneContext&) override { calls.push_back("StartSound"); }
  HRESULT Load(IDirect3DDevice8*, const SceneContext&) override {
    calls.push_back("Load");
    if (duringLoad) duringLoad();
    return S_OK;
  }
  void Release() override { calls.push_back("Release"); }
  bool shutDown() const {
    for (const auto& c : calls) {
      if (c == "StopSound") return true;
    }
    return false;
  }
  std::vector<std::string> calls;
  std::function<void()> duringLoad;  // what happens while Load runs
};

// A shell over its own recording scene (the scene base comes first, so it is made first),
// with short names for the windows' calls the tests make.
class TestShell : public RecordingScene, public SaverShell {
 public:
  TestShell() : SaverShell(static_cast<RecordingScene&>(*this)) {}
  void EnumerateMonitors() { windows().EnumerateMonitors(); }
  HRESULT CreateSaverWindows() {
    return windows().Create(session().mode, session().hostWindow, session().hosted, 0);
  }
  int monitorCount() { return windows().monitorCount(); }
  const MonitorRecord& monitor(int i) { return windows().monitor(i); }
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
    shell.session().mode = mode;
    shell.session().hostWindow = host;
    ASSERT_EQ(shell.frameHost().adapters().Init(nullptr), 0);
    shell.EnumerateMonitors();
    ASSERT_EQ(shell.CreateSaverWindows(), S_OK);
  }
};
