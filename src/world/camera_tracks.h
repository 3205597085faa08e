// Recorded paths for the camera and for the animated map objects: "Data/Cam_Tracks.evd",
// chains of cubic Bezier segments whose anchors (points 0, 3, 6, ...) carry a speed, an
// optional look-at target and a hold time. One player moves along the current track.
//
//   CameraTrackSet tracks;
//   tracks.LoadTracks(device, "Data/Cam_Tracks.evd", bytes, size);  // or a disk path
//   tracks.StartTrack(5, 0);
//   each frame: tracks.AdvanceTrack(elapsedMs * 0.01f);   // time unit = 100 ms
//               read position, yaw, pitch (degrees), finished
//
// Speeds are world units per time unit; holds are in time units.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/os/types.h"
#include "world/vec3.h"

class IDirect3DDevice8;

struct TrackPoint {
  Vec3 position;
  float hold = 0;
  std::uint8_t hasTarget = 0;
  Vec3 target;
  float speed = 0;
};

struct CameraTrack {
  static constexpr int kMaxPoints = 150;
  std::uint8_t closed = 0;
  std::uint16_t pointCount = 0;
  TrackPoint points[kMaxPoints];
  float segmentLengths[kMaxPoints] = {};
  std::int32_t segmentCount = 0;
  std::uint8_t objectPath = 0;  // animated map objects may fly it
  std::uint8_t filmed = 0;      // the director films it from its anchors; the player ignores it
};

class CameraTrackSet {
 public:
  static constexpr int kMaxTracks = 50;
  static constexpr int kSamples = 150;  // chords per segment for arc lengths

  // Parses the track file (from `data` when given, else the file `fileName` read whole).
  // A file outside the format is refused with E_FAIL and leaves the set empty. Tracks beyond
  // 50 and points beyond 150 are read past and dropped, never stored.
  HRESULT LoadTracks(IDirect3DDevice8* device, const char* fileName, const void* data,
                     std::size_t size);
  // Segment count and arc lengths of the current track.
  void PrepareTrack();
  void StartTrack(int track, int segment);
  void AdvanceTrack(float step);

  // Bezier point of a segment; t runs from 1 at the first anchor to 0 at the next one.
  Vec3 SegmentPoint(int track, int segment, float t) const;

  std::uint8_t targetMode = 1;
  float speed = 0.75f;
  float distance = 0;
  float turnRate = 0.125f;
  std::int32_t segment = 0;
  std::int32_t trackCount = 0;
  std::int32_t currentTrack = 0;
  CameraTrack tracks[kMaxTracks];
  float yaw = 0, pitch = 0;
  Vec3 position;
  float holdRemaining = 0;
  std::uint8_t finished = 0;

 private:
  float ChordSum(int track, int segment) const;
};
