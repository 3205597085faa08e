// A cut on the OpenGL device: the fade starts from the frame the old shot last showed, and
// the cut draws nothing more than an ordinary frame.
#include <gtest/gtest.h>

#include <memory>

#include "gpu_tables/texture_table.h"
#include "platform/gfx/gfx_readback.h"
#include "platform/os/clock.h"
#include "scene/clock_scene.h"
#include "support/clock_scene_inside.h"
#include "shell/saver_shell.h"

TEST(CutFade, the_first_frame_of_the_fade_is_the_last_frame_of_the_old_shot) {
  SYSTEMTIME at{};
  ASSERT_TRUE(platform::ParseLocalTime("2009-03-05 13:30:00", at));
  platform::SetLocalTimeOverride(at, /*frozen=*/true);  // the read-out stays the same
  auto app = std::make_unique<ClockScene>();
  app->SetRandomSeed(3);
  SaverShell shell(*app);
  if (shell.StartHeadless(200, 150) != 0) {
    platform::ClearLocalTimeOverride();
    GTEST_SKIP() << "no OpenGL without a screen";
  }
  FrameHost& frames = shell.frameHost();
  IDirect3DDevice8* d = frames.device();
  ASSERT_EQ(app->Load(d, shell.SceneContextNow()), S_OK);
  ASSERT_TRUE(Inside(*app).shotFade.valid);

  GfxImage last, first;
  bool cut = false;
  std::uint64_t drawsInCutUpdate = 1;
  for (int frame = 0; frame < 3000 && !cut; ++frame) {
    const int cutsBefore = Inside(*app).cutCount;
    const std::uint64_t drawsBefore = GetGfxStats(d).draws;
    ASSERT_EQ(frames.UpdateScene(100.0f), S_OK);
    cut = Inside(*app).cutCount != cutsBefore;
    if (cut) drawsInCutUpdate = GetGfxStats(d).draws - drawsBefore;
    frames.DrawFrame();
    ASSERT_EQ(ReadPresentedFrame(d, cut ? &first : &last), D3D_OK);
  }
  ASSERT_TRUE(cut) << "no cut within 300 s of scene time";
  EXPECT_EQ(Inside(*app).shotFade.alpha, 255.0f);
  EXPECT_EQ(drawsInCutUpdate, 0u) << "the old shot is copied, not drawn again";
  ASSERT_EQ(first.width, last.width);
  ASSERT_EQ(first.height, last.height);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < first.pixels.size(); ++i) differing += first.pixels[i] != last.pixels[i];
  EXPECT_EQ(differing, 0u) << "of " << first.pixels.size() << " pixels";

  shell.Shutdown();
  g_textureTable.Reset();
  platform::ClearLocalTimeOverride();
}
