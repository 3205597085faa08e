// The placed scenery and the butterflies: "Data/Map.emp", a list of models (an EMD file and
// optionally an ESA animation each) and placements referring to them. A placement stands
// still or follows a camera track with an offset, facing its direction of travel; animated
// models are posed at each placement's own phase, so butterflies flap out of step.
//
//   ObjectMap map;
//   map.Load(device, "Data\\Map.emp", bytes, size);
//   map.trackSet = &tracks; map.routesEnabled = true;
//   each frame: map.Advance(elapsedMs * 0.01f); ... map.Draw(device, frame, sphereMap);
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gpu_tables/texture_ref.h"
#include "world/camera_tracks.h"
#include "world/emd_model.h"
#include "world/frame_view.h"

struct ModelSlot {
  EmdModel model;
  char folder[100] = "Models\\";
  char modelFile[100] = {};
  char animationFolder[100] = "Models\\";
  char animationFile[100] = {};
  std::int32_t alphaRef = 0;
};

struct MapObject {
  // From the file record (140 bytes).
  Vec3 position;
  float height = 0;
  D3DXMATRIX baseRotation;
  float fogStart = -1, fogEnd = 0;
  float maxDistance = -1;
  float animationPhase = 0;
  std::int32_t fixedHeight = 0;
  float animationSpeed = 1;
  Vec3 routeOffset;
  std::int32_t routeTrack = -1;
  std::int32_t startSegment = 0;
  std::int32_t filmable = 0;
  std::int32_t sphereMap = 0;
  std::int32_t model = 0;
  // Run-time state.
  std::int32_t currentSegment = 0;
  float distance = 0;
  Vec3 routePosition;
  float yaw = 0, pitch = 0;
  Vec3 spinAngles;
  bool active = false;
};

class ObjectMap {
 public:
  static constexpr int kMaxObjects = 200;
  static constexpr int kMaxModels = 50;
  static constexpr std::size_t kRecordSize = 140;

  ObjectMap();

  // data null: read fileName from disk. Models come from the scene archive. A file outside
  // the format (a model or route index outside its list included) is refused with E_FAIL and
  // leaves the map empty.
  HRESULT Load(IDirect3DDevice8* device, const char* fileName, const std::uint8_t* data,
               std::size_t size);
  // Moves route-driven objects and advances animation phases; units of 100 ms.
  void Advance(float units);
  // Draws every active object: its distance and fog from the frame's view, its meshes culled
  // by the frame's planes. sphereMap is the scene's reflection texture (stage 1).
  void Draw(IDirect3DDevice8* device, const FrameView& frame, const TextureRef& sphereMap);

  std::int32_t objectCount = 0;
  std::unique_ptr<MapObject[]> objects;
  std::int32_t modelCount = 0;
  std::unique_ptr<ModelSlot[]> models;
  bool routesEnabled = false;
  CameraTrackSet* trackSet = nullptr;
};
