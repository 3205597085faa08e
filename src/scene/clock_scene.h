// ClockScene: the garden clock, the scene the shell drives. It owns every scene object by
// value for the life of the process: Load once per run, then Update and Draw every frame.
//
// Files: clock_scene_load.cpp (loading), clock_scene_frame_move.cpp (time of day, hands,
// date, light, view), clock_scene_render.cpp (passes, capture), clock_scene_director.cpp
// (shots and cuts), clock_scene_device_state.cpp, clock_scene_sound.cpp,
// clock_scene_settings.cpp.
#pragma once
#include <cstdint>
#include <optional>

#include "audio/audio_system.h"
#include "environment/grass_field.h"
#include "environment/lens_flare.h"
#include "environment/scene_random.h"
#include "environment/sky_box.h"
#include "gpu_tables/texture_ref.h"
#include "platform/gfx/d3d8types.h"
#include "scene/shot_fade.h"
#include "scene/shot_schedule.h"
#include "frame_host/scene.h"
#include "world/camera_tracks.h"
#include "world/emd_model.h"
#include "world/frame_view.h"
#include "world/object_map.h"
#include "world/terrain_map.h"
#include "world/vec3.h"

// The scene's projection: left-handed perspective, near 0.05, far 300, 54 degrees across and
// 44 up and down whatever the back buffer's aspect.
D3DMATRIX SceneProjection();

// Passes of SceneRender that can be switched off one by one (the benchmark's split of the
// frame time); a running saver draws them all.
enum ScenePass : std::uint32_t {
  kPassSky = 1u << 0,
  kPassSunMoon = 1u << 1,
  kPassObjectMap = 1u << 2,
  kPassClock = 1u << 3,  // numerals, hands and rod
  kPassTerrain = 1u << 4,
  kPassGrass = 1u << 5,
  kPassFlare = 1u << 6,
  kAllPasses = 0x7Fu,
};

struct NumeralPlacement {
  float x, y, z;
};

class ClockScene : public Scene {
 public:
  static constexpr int kNumeralModels = 10;
  static constexpr int kPlacements = 15;
  // Which numeral model stands at placement entry 1..15 (index 0..14).
  static constexpr int kPlacementNumeral[kPlacements] = {1, 2, 3, 4, 5, 6, 7, 8, 9,
                                                         1, 0, 1, 1, 1, 2};

  ClockScene() = default;

  // clock_scene_settings.cpp: UseBumpWater, its default from the table, in the store.
  void InitDefaults(const DefaultsTable& table) override;
  void ReadAppSettings() override;
  void WriteAppSettings() override;
  void ResetAppSettings() override;
  HRESULT RestoreDeviceState(IDirect3DDevice8* device) override;
  HRESULT Load(IDirect3DDevice8* device, const SceneContext& context) override;
  HRESULT Update(IDirect3DDevice8* device, const FrameClock& clock, FrameView& view) override;
  bool Draw(IDirect3DDevice8* device, const FrameView& view) override;
  void Release() override;
  void StartSound(const SceneContext& context) override;  // clock_scene_sound.cpp
  void StopSound(const SceneContext& context) override;

  // The scene's generator seed; without one, loading seeds it with the time in seconds.
  void SetRandomSeed(std::uint32_t seed) { seedOverride_ = seed; }

  // ---- rendering (clock_scene_render.cpp) ----------------------------------------------
  // One complete scene seen through `frame` into the current target, inside an open scene.
  void SceneRender(IDirect3DDevice8* device, const FrameView& frame);
  // The scene into the fade's texture; nothing when the fade is not valid.
  void CaptureScene(IDirect3DDevice8* device);

  // ---- camera director (clock_scene_director.cpp) --------------------------------------
  // Advances or changes the current shot by `units` and leaves eye, yaw and pitch.
  void DirectorStep(IDirect3DDevice8* device, float units);
  void RebuildShotSchedule();
  void StartShot(const ShotEntry& entry);
  // Captures the old shot's last frame and starts the fade.
  void BeginTransition(IDirect3DDevice8* device);
  // The next entry; at the end of the list a new shuffled one.
  void AdvanceShot();

  std::uint8_t useBumpWater() const { return useBumpWater_; }
  const AudioSystem& audio() const { return audio_; }

 private:
  friend struct ClockSceneInside;  // the tests' and the benchmark's look at the state below

  // The frame update proper (clock_scene_frame_move.cpp).
  HRESULT MoveOn(IDirect3DDevice8* device, float elapsedMs);
  // The view of (eye, yaw, pitch) onto the device for the fixed-function passes, and the
  // frame's record of it.
  void PlaceCamera(IDirect3DDevice8* device);

  // ---- scene objects -------------------------------------------------------------------
  SceneRandom random;
  CameraTrackSet trackSet;
  TerrainMap terrain;
  EmdModel numeralModels[kNumeralModels];
  NumeralPlacement numeralPlacements[kPlacements] = {};
  EmdModel secondHand, minuteHand, hourHand, rod;
  Vec3 handPivots[3];  // second, minute, hour
  GrassField grassField{terrain, random};
  TextureRef sphereMap;
  ObjectMap objectMap;
  LensFlare sun;
  SkyBox skyBox;
  ShotFade shotFade;
  ShotSchedule shotSchedule;

  // ---- camera (director and view) ------------------------------------------------------
  Vec3 eye;
  float yaw = 0, pitch = 0;  // degrees; forward = (cos yaw cos pitch, sin pitch, sin yaw cos pitch)
  Vec3 savedEye;
  float savedDistance = 0;
  std::int32_t savedSegment = 0;
  int cutCount = 0;  // transitions so far

  // ---- time of day ---------------------------------------------------------------------
  int hour24 = 0, minute = 0, second = 0;
  float secondAngle = 0, minuteAngle = 0, hourAngle = 0;  // degrees, zero or negative
  char plantedDate[9] = {};  // MM/DD/YY
  char plantedYear[4] = {};
  int skySetIndex = 3;
  int skyBlend = 0;
  float lightLevel = 0.3f;
  float lightDiffuse = 0.2f;
  float sceneTime = 0;  // seconds
  float cycleTimer = 0, cycleLimit = 2.0f;  // update units
  // The camera as the last update (or the load) left it: every pass draws through this,
  // none reads the camera back from the device.
  FrameView frameView;
  std::uint32_t passMask = kAllPasses;

  std::uint8_t useBumpWaterDefault_ = 0;
  std::uint8_t useBumpWater_ = 0;  // loaded, saved and restored; nothing in the scene reads it
  AudioSystem audio_;
  int musicIndex_ = -1;   // list index of the music stream in audio_, -1 for none
  int effectIndex_ = -1;  // list index of the ambient effect sample in audio_
  std::optional<std::uint32_t> seedOverride_;
};
