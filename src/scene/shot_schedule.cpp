#include "scene/shot_schedule.h"

#include <algorithm>
#include <utility>

#include "world/camera_tracks.h"
#include "world/object_map.h"

namespace {
// A draw of 0..32767 mapped onto 0..count-1.
int EntryIndex(int draw, int count) {
  const int index = static_cast<int>(static_cast<float>(draw) / SceneRandom::kMax *
                                     static_cast<float>(count));
  return std::clamp(index, 0, count - 1);
}

bool TrackCanRun(const CameraTrackSet& tracks, int track) {
  return track >= 0 && track < tracks.trackCount && track < CameraTrackSet::kMaxTracks &&
         tracks.tracks[track].segmentCount > 0;
}
}  // namespace

int ShotSchedule::Rebuild(const CameraTrackSet& tracks, const ObjectMap& objects,
                          SceneRandom& random) {
  const bool hadLast = count > 0 && count <= kMaxEntries;
  const ShotEntry last = hadLast ? entries[count - 1] : ShotEntry{};

  count = 0;
  const int trackCount = std::min<int>(tracks.trackCount, CameraTrackSet::kMaxTracks);
  for (int t = 0; t < trackCount && count < kMaxEntries; ++t) {
    if (tracks.tracks[t].objectPath == 0 && TrackCanRun(tracks, t)) {
      entries[count++] = ShotEntry{t, false};
    }
  }
  const int objectCount =
      objects.objects ? std::min<int>(objects.objectCount, ObjectMap::kMaxObjects) : 0;
  for (int i = 0; i < objectCount && count < kMaxEntries; ++i) {
    const MapObject& o = objects.objects[static_cast<std::size_t>(i)];
    if (o.filmable == 0 || !TrackCanRun(tracks, o.routeTrack)) continue;
    if (o.startSegment < 0 || o.startSegment >= tracks.tracks[o.routeTrack].segmentCount) continue;
    entries[count++] = ShotEntry{i, true};
  }

  const int swaps = static_cast<int>(static_cast<float>(random.Next()) / SceneRandom::kMax * 100.0f +
                                     25.0f);
  for (int s = 0; s < swaps; ++s) {
    const int a = random.Next();
    const int b = random.Next();
    if (count > 0) std::swap(entries[EntryIndex(a, count)], entries[EntryIndex(b, count)]);
  }

  // The shot that just ended must not open the new list.
  if (hadLast && count > 1 && entries[0] == last) std::swap(entries[0], entries[count - 1]);
  current = 0;
  return swaps;
}
