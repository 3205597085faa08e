#include <gtest/gtest.h>

#include "shell_device_fixture.h"

TEST_F(DeviceTest, no_device_no_frame) {
  EXPECT_EQ(host->FrameStep(), E_FAIL);
  EXPECT_EQ(scene.moves, 0);
}

TEST_F(DeviceTest, a_frame_passes_the_elapsed_time_and_counts_itself) {
  ASSERT_EQ(SetUpDevice(), 0);
  host->RestartClock();
  platform::SetTickOffset(40);  // 40 ms later
  const std::uint32_t parity = host->frameParity();
  EXPECT_EQ(host->FrameStep(), S_OK);
  EXPECT_EQ(scene.moves, 1);
  EXPECT_EQ(scene.renders, 1);
  EXPECT_GE(scene.lastElapsed, 40.0f);
  EXPECT_LT(scene.lastElapsed, 1000.0f);
  EXPECT_EQ(host->framesThisSecond(), 1u);
  EXPECT_EQ(host->frameParity(), 1 - parity);
  host->TickFramesPerSecond();
  EXPECT_EQ(host->framesPerSecond(), 1u);
  EXPECT_EQ(host->framesThisSecond(), 0u);
}

TEST_F(DeviceTest, after_the_counter_wraps_one_frame_gets_zero) {
  ASSERT_EQ(SetUpDevice(), 0);
  const DWORD real = timeGetTime();
  platform::SetTickOffset(4294967000u - real);  // just before the wrap
  host->RestartClock();
  platform::SetTickOffset(0u - real + 5u);  // the counter now reads about 5
  EXPECT_EQ(host->FrameStep(), S_OK);
  EXPECT_FLOAT_EQ(scene.lastElapsed, 0.0f);
}

TEST_F(DeviceTest, a_lost_device_skips_frames_and_a_reset_restores_state) {
  ASSERT_EQ(SetUpDevice(), 0);
  rec.cooperativeLevel = D3DERR_DEVICELOST;
  EXPECT_EQ(host->FrameStep(), D3DERR_DEVICELOST);
  EXPECT_EQ(scene.moves, 0);
  EXPECT_EQ(host->framesThisSecond(), 0u);

  rec.cooperativeLevel = D3DERR_DEVICENOTRESET;
  const int restores = scene.restores;
  host->RestartClock();
  platform::SetTickOffset(5000);  // five seconds lost
  EXPECT_EQ(host->FrameStep(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(rec.Count("Reset"), 1u);
  EXPECT_EQ(scene.restores, restores + 1);
  EXPECT_EQ(host->frameParity(), 1u);
  EXPECT_EQ(scene.moves, 0);

  EXPECT_EQ(host->FrameStep(), S_OK);  // the reset made it good again
  EXPECT_EQ(scene.moves, 1);
  EXPECT_LT(scene.lastElapsed, 1000.0f);  // the time spent lost is not the next frame's
}

TEST_F(DeviceTest, a_frame_the_scene_did_not_draw_is_not_presented) {
  ASSERT_EQ(SetUpDevice(), 0);
  const std::size_t presents = rec.Count("Present");
  scene.drawn = false;
  EXPECT_EQ(host->FrameStep(), S_OK);
  EXPECT_EQ(scene.moves, 1) << "the scene still moves on";
  EXPECT_EQ(rec.Count("Present"), presents);
  scene.drawn = true;
  EXPECT_EQ(host->FrameStep(), S_OK);
  EXPECT_EQ(rec.Count("Present"), presents + 1);
}
