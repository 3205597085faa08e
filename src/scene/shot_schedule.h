// The director's list of shots: every camera track that is not an object path, then every
// filmable map object, shuffled with the scene's generator.
//
//   ShotSchedule schedule;
//   schedule.Rebuild(trackSet, objectMap, random);   // at loading, and when the list runs out
//   const ShotEntry& shot = schedule.entries[schedule.current];   // only while count > 0
//
// Only shots that can run are listed: a track needs at least one segment (a track without
// one never moves and so would never end), an object needs a route track that is loaded and
// a start segment on it. With nothing to film the list is empty (count 0) and the director
// leaves the camera where it is.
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
  int count = 0;    // entries in use; shots beyond the capacity are left out
  int current = 0;  // entry being played

  // Refills and shuffles (25 to 125 swaps); the first entry never repeats the old schedule's
  // last one when there is another to take its place. current = 0. Returns the swap count.
  // Draws 1 + 2 × swaps numbers from `random`, also for an empty list.
  int Rebuild(const CameraTrackSet& tracks, const ObjectMap& objects, SceneRandom& random);

  // Whether `current` names an entry (false for an empty list).
  bool HasCurrent() const { return current >= 0 && current < count; }
};
