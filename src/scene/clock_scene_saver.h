// ClockSceneSaver: the garden-clock application on top of SaverShell. It owns every scene
// object by value for the life of the process.
#pragma once
#include <cstdint>

#include "audio/audio_system.h"
#include "platform/gfx/d3d8types.h"
#include "shell/saver_shell.h"

// The scene's projection: left-handed perspective, near 0.05, far 300, 54 degrees across and
// 44 up and down whatever the back buffer's aspect.
D3DMATRIX SceneProjection();

class ClockSceneSaver : public SaverShell {
 public:
  ClockSceneSaver();

  void InitDefaults() override;
  HRESULT RestoreDeviceState(IDirect3DDevice8* device) override;
  void ReadAppSettings() override;  // clock_scene_settings.cpp: UseBumpWater in the store
  void WriteAppSettings() override;
  void ResetAppSettings() override;
  void InitSound() override;  // clock_scene_sound.cpp
  void StopSound() override;

  std::uint8_t useBumpWater() const { return useBumpWater_; }
  const AudioSystem& audio() const { return audio_; }

 private:
  std::uint8_t useBumpWater_ = 0;  // loaded, saved and restored; nothing in the scene reads it
  AudioSystem audio_;
  int musicIndex_ = -1;   // list index of the music stream in audio_, -1 for none
  int effectIndex_ = -1;  // list index of the ambient effect sample in audio_
};
