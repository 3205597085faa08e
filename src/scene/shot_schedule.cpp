// Placeholder body while the schedule is written.
#include "scene/shot_schedule.h"

int ShotSchedule::Rebuild(const CameraTrackSet&, const ObjectMap&, SceneRandom&) {
  count = 0;
  current = 0;
  return 0;
}
