// The scene's sound hooks with the resources this build embeds.
#include <gtest/gtest.h>

#include "audio/audio_library.h"
#include "audio_fixtures.h"
#include "platform/os/resources.h"
#include "scene/clock_scene.h"
#include "scene/clock_scene_sound.h"
#include "shell/saver_session.h"

TEST(SceneSoundResources, only_the_resources_asked_for_are_looked_up) {
  const SceneSoundResources none = FindSceneSoundResources(false, false);
  EXPECT_EQ(none.music, nullptr);
  EXPECT_EQ(none.effect, nullptr);
  const SceneSoundResources both = FindSceneSoundResources(true, true);
  const bool haveMusic = FindResourceA(0, kMusicResourceId, kMusicResourceType) != nullptr;
  const bool haveEffect = FindResourceA(0, kEffectResourceId, kEffectResourceType) != nullptr;
  EXPECT_EQ(both.music != nullptr, haveMusic);
  EXPECT_EQ(both.effect != nullptr, haveEffect);
  const SceneSoundResources musicOnly = FindSceneSoundResources(true, false);
  EXPECT_EQ(musicOnly.effect, nullptr);
  EXPECT_EQ(musicOnly.music, both.music);
}

class ClockSceneSoundTest : public LoopbackAudioTest {};

// The defaults turn music and effects on at 75 percent; whatever sounds this build embeds are
// started, and StopSound releases everything.
TEST_F(ClockSceneSoundTest, init_sound_with_the_defaults_opens_the_audio_and_stop_sound_closes_it) {
  ClockScene app;
  SaverSession session;  // the settings at their defaults
  SceneContext context;
  context.settings = &session.settings;
  context.log = &session.log;
  ASSERT_NE(session.settings.Music, 0);
  ASSERT_NE(session.settings.SFX, 0);
  app.StartSound(context);
  EXPECT_TRUE(app.audio().available());
  EXPECT_TRUE(AudioLibraryLoaded());
  EXPECT_EQ(app.audio().volume(), session.settings.MusicVolume);
  const SceneSoundResources res = FindSceneSoundResources(true, true);
  EXPECT_EQ(app.audio().streamCount(), res.music != nullptr ? 1 : 0);
  EXPECT_EQ(app.audio().sampleCount(), res.effect != nullptr ? 1 : 0);
  if (res.music != nullptr) {
    EXPECT_TRUE(app.audio().stream(0).valid) << "the embedded music decodes";
  }
  if (res.effect != nullptr) {
    EXPECT_TRUE(app.audio().sample(0).valid) << "the embedded effect decodes";
  }
  app.StopSound(context);
  EXPECT_FALSE(app.audio().available());
  EXPECT_FALSE(AudioLibraryLoaded());
}
