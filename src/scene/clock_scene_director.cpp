// The camera director: plays the shuffled shots one after another and cuts, with a captured
// cross-fade, when a track has run to its end or a filmed object has gone.
#include <algorithm>
#include <cmath>

#include "platform/gfx/gfx_scene_picture.h"
#include "scene/clock_scene.h"

namespace {
constexpr float kDegreesPerRadian = 57.29578f;

// Turns the camera to look along `d` (any length). A zero direction keeps the old angles; a
// direction along the z axis gets its true heading of 90 or 270 degrees.
void LookAlong(Vec3 d, float& yaw, float& pitch) {
  if (Length(d) == 0) return;
  d = Normalized(d);
  pitch = std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kDegreesPerRadian;
  if (d.x == 0) {
    if (d.z != 0) yaw = d.z > 0 ? 90.0f : 270.0f;
    return;  // straight up or down: no heading to take
  }
  float heading = std::atan(d.z / d.x) * kDegreesPerRadian;
  if (d.x < 0) heading += 180.0f;
  if (d.x > 0 && d.z < 0) heading += 360.0f;
  yaw = heading;
}

// First anchor of a segment, or null when the track or segment is not there.
const TrackPoint* SegmentAnchor(const CameraTrackSet& set, int track, int segment) {
  if (track < 0 || track >= set.trackCount || track >= CameraTrackSet::kMaxTracks) return nullptr;
  const CameraTrack& t = set.tracks[track];
  if (segment < 0 || segment >= t.segmentCount || 3 * segment >= t.pointCount) return nullptr;
  return &t.points[3 * segment];
}

bool FilmedTrack(const CameraTrackSet& set, int track) {
  return track >= 0 && track < set.trackCount && track < CameraTrackSet::kMaxTracks &&
         set.tracks[track].filmed != 0;
}
}  // namespace

void ClockScene::DirectorStep(IDirect3DDevice8* device, float units) {
  if (!shotSchedule.HasCurrent()) return;  // nothing to film: the camera stays where it is
  const ShotEntry shot = shotSchedule.entries[shotSchedule.current];

  if (shot.isObjectShot) {
    if (shot.index < 0 || shot.index >= objectMap.objectCount || !objectMap.objects) return;
    const MapObject& o = objectMap.objects[static_cast<std::size_t>(shot.index)];
    if (o.active) {
      // Wait at the start of the object's segment and watch it fly.
      const TrackPoint* anchor = SegmentAnchor(trackSet, o.routeTrack, o.currentSegment);
      if (anchor == nullptr) return;
      LookAlong(o.routePosition - anchor->position, yaw, pitch);
      eye = anchor->position;
      return;
    }
    BeginTransition(device);
    AdvanceShot();
    if (!shotSchedule.HasCurrent()) return;
    const ShotEntry next = shotSchedule.entries[shotSchedule.current];
    StartShot(next);
    if (!next.isObjectShot) eye = trackSet.position;  // the new track's first anchor
    return;
  }

  // Track shot: the player carries this shot's progress from the last frame.
  trackSet.currentTrack = shot.index;
  trackSet.yaw = yaw;
  trackSet.pitch = pitch;
  trackSet.distance = savedDistance;
  trackSet.segment = savedSegment;
  trackSet.finished = 0;

  if (FilmedTrack(trackSet, shot.index)) {
    // Stand at the segment's first anchor and follow the point travelling along the track.
    trackSet.position = savedEye;
    trackSet.AdvanceTrack(units);
    savedEye = trackSet.position;
    if (const TrackPoint* anchor = SegmentAnchor(trackSet, shot.index, trackSet.segment)) {
      LookAlong(savedEye - anchor->position, yaw, pitch);
      eye = anchor->position;
    }
  } else {
    trackSet.AdvanceTrack(units);
  }

  bool cut = false;
  if (trackSet.finished != 0) {
    BeginTransition(device);
    AdvanceShot();
    if (shotSchedule.HasCurrent()) StartShot(shotSchedule.entries[shotSchedule.current]);
    cut = true;
  }

  savedDistance = trackSet.distance;
  savedSegment = trackSet.segment;

  if (!FilmedTrack(trackSet, trackSet.currentTrack)) {
    yaw = trackSet.yaw;
    pitch = trackSet.pitch;
    eye = trackSet.position;
  } else if (cut) {
    eye = trackSet.position;  // a filmed track starts at its first anchor
  }
}

void ClockScene::RebuildShotSchedule() { shotSchedule.Rebuild(trackSet, objectMap, random); }

void ClockScene::StartShot(const ShotEntry& entry) {
  if (entry.isObjectShot) {
    if (entry.index < 0 || entry.index >= objectMap.objectCount || !objectMap.objects) return;
    MapObject& o = objectMap.objects[static_cast<std::size_t>(entry.index)];
    o.currentSegment = o.startSegment;
    trackSet.targetMode = 0;  // the object faces its direction of travel, not the anchors' targets
    trackSet.StartTrack(o.routeTrack, o.currentSegment);
    trackSet.targetMode = 1;
    o.yaw = trackSet.yaw;
    o.pitch = trackSet.pitch;
    o.distance = 0;
    o.active = true;
    return;
  }
  trackSet.StartTrack(entry.index, 0);
  yaw = trackSet.yaw;
  pitch = trackSet.pitch;
  savedDistance = 0;
  savedSegment = 0;
  savedEye = trackSet.position;
}

void ClockScene::BeginTransition(IDirect3DDevice8* device) {
  // The last presented frame is the old shot's picture: copied, it costs no extra frame.
  if (shotFade.valid && FAILED(CopyScenePicture(device, shotFade.texture))) CaptureScene(device);
  shotFade.Start();
  ++cutCount;
}

void ClockScene::AdvanceShot() {
  shotSchedule.current += 1;
  if (shotSchedule.current >= shotSchedule.count) RebuildShotSchedule();
}
