// A garden-clock scene loaded from the embedded archive on the recording device, with the
// local clock pinned: At("YYYY-MM-DD HH:MM:SS") moves the clock and runs one frame update.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/os/clock.h"
#include "scene/clock_scene.h"
#include "support/clock_scene_inside.h"
#include "support/recording_device.h"

class SceneFixture : public ::testing::Test {
 protected:
  void TearDown() override { platform::ClearLocalTimeOverride(); }

  static void SetClock(const char* when) {
    SYSTEMTIME t{};
    ASSERT_TRUE(platform::ParseLocalTime(when, t)) << when;
    ASSERT_TRUE(platform::SetLocalTimeOverride(t, true));
  }
  void LoadAt(const char* when, std::uint32_t seed = 7) {
    SetClock(when);
    scene = std::make_unique<ClockScene>();
    scene->SetRandomSeed(seed);
    scene->RestoreDeviceState(dev.device);
    ASSERT_EQ(scene->Load(dev.device, SceneContext{}), S_OK);
  }
  void At(const char* when, float elapsedMs = 40.0f) {
    SetClock(when);
    ASSERT_EQ(scene->Update(dev.device, FrameClock{elapsedMs}, view), S_OK);
  }
  // One frame as the frame host draws it: the scene inside an open scene, then presented.
  void Render() {
    dev.device->BeginScene();
    scene->Draw(dev.device, view);
    dev.device->EndScene();
    dev.device->Present(nullptr, nullptr, 0, nullptr);
  }

  // The director films only `track` from now on (17..19 face the dial from the front).
  void FilmOnly(int track) {
    Inside(*scene).shotSchedule.count = 1;
    Inside(*scene).shotSchedule.current = 0;
    Inside(*scene).shotSchedule.entries[0] = {track, false};
    scene->StartShot(Inside(*scene).shotSchedule.entries[0]);
  }

  RecordingDevice dev{640, 480};
  std::unique_ptr<ClockScene> scene;
  FrameView view;  // the camera the last update left
};
