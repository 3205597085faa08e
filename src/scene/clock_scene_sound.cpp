#include "scene/clock_scene_sound.h"

#include "platform/os/resources.h"
#include "scene/clock_scene.h"

namespace {

void FindSoundResource(int id, const char* type, const void*& bytes, DWORD& size) {
  HRSRC r = FindResourceA(0, id, type);
  if (r == nullptr || SizeofResource(0, r) == 0) return;
  bytes = LockResource(LoadResource(0, r));
  size = bytes != nullptr ? SizeofResource(0, r) : 0;
}

bool SoundWanted(const SaverSettings& settings) { return settings.Music != 0 || settings.SFX != 0; }

}  // namespace

SceneSoundResources FindSceneSoundResources(bool music, bool effect) {
  SceneSoundResources res;
  if (music) FindSoundResource(kMusicResourceId, kMusicResourceType, res.music, res.musicSize);
  if (effect) FindSoundResource(kEffectResourceId, kEffectResourceType, res.effect, res.effectSize);
  return res;
}

SceneSoundIndices StartSceneSound(AudioSystem& audio, const SaverSettings& settings, HWND window,
                                  const SceneSoundResources& resources, RunLog& log) {
  SceneSoundIndices idx;
  if (SoundWanted(settings)) {
    // Stored settings may hold anything; a byte taken from 300 would play at 44 percent.
    const int volume = settings.MusicVolume < 0 ? 0 : settings.MusicVolume > 100 ? 100
                                                                                 : settings.MusicVolume;
    audio.SetVolumeToApply(static_cast<std::uint8_t>(volume));
    audio.Init(window);
  }
  if (settings.Music != 0) {
    if (resources.music != nullptr && resources.musicSize != 0)
      idx.music = audio.CreateStreamFromMemory(resources.music, resources.musicSize, 0);
    audio.PlayStream(idx.music, true);
  }
  if (settings.SFX != 0 && resources.effect != nullptr && resources.effectSize != 0) {
    idx.effect = audio.LoadSampleFromMemory(resources.effect, resources.effectSize,
                                            kEffectSampleFlags);
    audio.PlaySample(idx.effect, true);
    audio.SetSample3DAttributes(idx.effect, 10.0f, 0.0f, 360, 360, 0);
  }
  log.Write("SoundSys Init Comlete.");
  return idx;
}

void StopSceneSound(AudioSystem& audio, const SaverSettings& settings) {
  if (SoundWanted(settings)) audio.Close();
}

void ClockScene::StartSound(const SceneContext& context) {
  const SaverSettings& settings = *context.settings;
  const SceneSoundResources res = FindSceneSoundResources(settings.Music != 0, settings.SFX != 0);
  const SceneSoundIndices idx = StartSceneSound(audio_, settings, context.window, res, *context.log);
  musicIndex_ = idx.music;
  effectIndex_ = idx.effect;
}

void ClockScene::StopSound(const SceneContext& context) {
  StopSceneSound(audio_, *context.settings);
}
