#include <gtest/gtest.h>

#include "shell_device_fixture.h"

TEST_F(DeviceTest, no_device_no_frame) {
  EXPECT_EQ(shell->FrameStep(), E_FAIL);
  EXPECT_EQ(shell->moves, 0);
}

TEST_F(DeviceTest, a_frame_passes_the_elapsed_time_and_counts_itself) {
  ASSERT_EQ(SetUpDevice(), 0);
  shell->lastFrameTime_ = static_cast<double>(timeGetTime()) - 40.0;
  const std::uint32_t parity = shell->frameParity();
  EXPECT_EQ(shell->FrameStep(), S_OK);
  EXPECT_EQ(shell->moves, 1);
  EXPECT_EQ(shell->renders, 1);
  EXPECT_GE(shell->lastElapsed, 40.0f);
  EXPECT_LT(shell->lastElapsed, 1000.0f);
  EXPECT_EQ(shell->framesThisSecond(), 1u);
  EXPECT_EQ(shell->frameParity(), 1 - parity);
  shell->TickFramesPerSecond();
  EXPECT_EQ(shell->framesPerSecond(), 1u);
  EXPECT_EQ(shell->framesThisSecond(), 0u);
}

TEST_F(DeviceTest, after_the_counter_wraps_one_frame_gets_zero) {
  ASSERT_EQ(SetUpDevice(), 0);
  shell->lastFrameTime_ = 4294967000.0;  // just before the wrap
  platform::SetTickOffset(0u - timeGetTime() + 5u);  // the counter now reads about 5
  EXPECT_EQ(shell->FrameStep(), S_OK);
  EXPECT_FLOAT_EQ(shell->lastElapsed, 0.0f);
}

TEST_F(DeviceTest, a_lost_device_skips_frames_and_a_reset_restores_state) {
  ASSERT_EQ(SetUpDevice(), 0);
  rec.cooperativeLevel = D3DERR_DEVICELOST;
  EXPECT_EQ(shell->FrameStep(), D3DERR_DEVICELOST);
  EXPECT_EQ(shell->moves, 0);
  EXPECT_EQ(shell->framesThisSecond(), 0u);

  rec.cooperativeLevel = D3DERR_DEVICENOTRESET;
  const int restores = shell->restores;
  shell->lastFrameTime_ = 0;
  EXPECT_EQ(shell->FrameStep(), D3DERR_DEVICENOTRESET);
  EXPECT_EQ(rec.Count("Reset"), 1u);
  EXPECT_EQ(shell->restores, restores + 1);
  EXPECT_EQ(shell->frameParity(), 1u);
  EXPECT_EQ(shell->moves, 0);
  EXPECT_GT(shell->lastFrameTime_, 0.0);  // the time spent lost is not the next frame's

  EXPECT_EQ(shell->FrameStep(), S_OK);  // the reset made it good again
  EXPECT_EQ(shell->moves, 1);
  EXPECT_LT(shell->lastElapsed, 1000.0f);
}
