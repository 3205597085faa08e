// The director's list of shots: every camera track that is not an object path, then every
// filmable map object, shuffled with the scene's generator.
#pragma once
#include <cstdint>

#include "environment/scene_random.h"

class CameraTrackSet;
class ObjectMap;

struct ShotEntry {
  std::int32_t index = 0;     // camera track, or map object for an object shot
  bool isObjectShot = false;
  bool operator==(const ShotEntry&) const = default;
};

struct ShotSchedule {
  static constexpr int kMaxEntries = 100;
  ShotEntry entries[kMaxEntries];
  int count = 0;
  int current = 0;

  // Refills and shuffles (25 to 125 swaps); the first entry never repeats the old schedule's
  // last one when there is another to take its place. current = 0. Returns the swap count.
  int Rebuild(const CameraTrackSet& tracks, const ObjectMap& objects, SceneRandom& random);
};
