#include "world/camera_tracks.h"

#include "media/byte_reader.h"
#include "media/file_bytes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr float kDegreesPerRadian = 57.29578f;

float YawOf(Vec3 d, float fallback) {
  if (d.x == 0 && d.z == 0) return fallback;  // straight up or down: no heading to take
  float yaw = std::atan(d.z / d.x) * kDegreesPerRadian;
  if (d.x < 0) yaw += 180.0f;
  if (d.x > 0 && d.z < 0) yaw += 360.0f;
  return yaw;
}

float PitchOf(Vec3 d) { return std::asin(std::clamp(d.y, -1.0f, 1.0f)) * kDegreesPerRadian; }
}  // namespace

HRESULT CameraTrackSet::LoadTracks(IDirect3DDevice8*, const char* fileName, const void* data,
                                   std::size_t size) {
  std::vector<std::uint8_t> file;
  const std::uint8_t* bytes = static_cast<const std::uint8_t*>(data);
  if (!BytesOrFile(fileName, bytes, size, file)) return E_FAIL;
  data = bytes;

  trackCount = 0;
  currentTrack = 0;
  ByteReader r(static_cast<const std::uint8_t*>(data), size);
  std::int32_t count = 0;
  // A track takes at least 7 bytes: a count beyond what the block can hold is not this format.
  if (!r.I32(count) || count < 0 || static_cast<std::size_t>(count) > r.remaining() / 7) {
    return E_FAIL;
  }

  int stored = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    std::int32_t rawCount = 0;
    CameraTrack scratch;
    CameraTrack& track = stored < kMaxTracks ? tracks[stored] : scratch;
    track = CameraTrack{};
    // Only the low 16 bits count; the high half holds arbitrary bytes in stored files.
    if (!r.I32(rawCount) || !r.U8(track.closed) || !r.U8(track.objectPath) ||
        !r.U8(track.filmed)) {
      trackCount = 0;
      return E_FAIL;
    }
    const int points = static_cast<int>(static_cast<std::uint32_t>(rawCount) & 0xFFFFu);
    for (int p = 0; p < points; ++p) {
      TrackPoint point;
      std::uint8_t hasTarget = 0;
      bool ok = r.Vec(point.position) && r.U8(hasTarget);
      point.hasTarget = hasTarget == 1 ? 1 : 0;  // exactly 1 means a target follows
      if (ok && point.hasTarget) ok = r.Vec(point.target);
      ok = ok && r.F32(point.speed) && r.F32(point.hold);
      if (!ok) {
        trackCount = 0;
        return E_FAIL;
      }
      if (p < CameraTrack::kMaxPoints) track.points[p] = point;
    }
    track.pointCount = static_cast<std::uint16_t>(std::min(points, CameraTrack::kMaxPoints));
    if (stored < kMaxTracks) ++stored;
  }

  trackCount = stored;
  for (int t = 0; t < trackCount; ++t) {
    currentTrack = t;
    PrepareTrack();
  }
  currentTrack = 0;
  return S_OK;
}

Vec3 CameraTrackSet::SegmentPoint(int track, int seg, float t) const {
  const TrackPoint* p = &tracks[track].points[seg * 3];
  const float u = 1.0f - t;
  return t * t * t * p[0].position + 3.0f * t * t * u * p[1].position +
         3.0f * t * u * u * p[2].position + u * u * u * p[3].position;
}

float CameraTrackSet::ChordSum(int track, int seg) const {
  float sum = 0;
  Vec3 previous = SegmentPoint(track, seg, 1.0f);
  for (int k = 1; k <= kSamples; ++k) {
    const Vec3 next = SegmentPoint(track, seg, 1.0f - static_cast<float>(k) / kSamples);
    sum += Length(next - previous);
    previous = next;
  }
  return sum;
}

void CameraTrackSet::PrepareTrack() {
  if (currentTrack < 0 || currentTrack >= trackCount) return;
  CameraTrack& track = tracks[currentTrack];
  track.segmentCount = track.pointCount >= 2 ? (track.pointCount - 1) / 3 : 0;
  for (int s = 0; s < track.segmentCount; ++s) {
    track.segmentLengths[s] = ChordSum(currentTrack, s);
  }
}

void CameraTrackSet::StartTrack(int track, int seg) {
  if (track < 0 || track >= trackCount) return;
  const CameraTrack& t = tracks[track];
  if (seg < 0 || seg >= t.segmentCount) return;
  currentTrack = track;
  finished = 0;
  distance = 0;
  segment = seg;
  const TrackPoint& anchor = t.points[seg * 3];
  holdRemaining = anchor.hold;

  Vec3 look;
  if (targetMode && anchor.hasTarget) {
    position = anchor.position;
    look = anchor.target;
  } else {
    position = SegmentPoint(track, seg, 1.0f);
    look = SegmentPoint(track, seg, 0.965f);
  }
  const Vec3 d = Normalized(look - position);
  pitch = PitchOf(d);
  yaw = YawOf(d, yaw);
}

void CameraTrackSet::AdvanceTrack(float step) {
  finished = 0;
  if (currentTrack < 0 || currentTrack >= trackCount) return;
  const CameraTrack& track = tracks[currentTrack];
  if (track.segmentCount <= 0 || segment < 0 || segment >= track.segmentCount) return;
  if (step == 0) step = 0.0001f;

  if (holdRemaining > 0) {
    holdRemaining -= step;
    if (holdRemaining < 0) {
      step = -holdRemaining;
      holdRemaining = 0;
    }
  }

  if (holdRemaining == 0) {
    const float length = track.segmentLengths[segment];
    const float s0 = track.points[segment * 3].speed;
    const float s3 = track.points[segment * 3 + 3].speed;
    // A segment of zero length would divide by zero: it runs at its first anchor's speed.
    speed = length > 0 ? s0 + (s3 - s0) * distance / length : s0;
    if (speed < 0.01f) speed = 0.01f;
    distance += step * speed;
    // Bounded, so that segments of zero length can never hold the frame forever.
    for (int passes = 0; distance > track.segmentLengths[segment] && passes < 1000000; ++passes) {
      distance -= track.segmentLengths[segment];
      if (++segment >= track.segmentCount) {
        segment = 0;
        finished = 1;
      }
      holdRemaining = track.points[segment * 3].hold;
    }
  }

  // Position by arc length, sampled exactly as the lengths were.
  const int seg = segment;
  if (distance == 0) {
    position = track.points[seg * 3].position;
    return;
  }
  float sum = 0;
  float chord = 0;
  int k = 0;
  Vec3 previous = SegmentPoint(currentTrack, seg, 1.0f);
  while (sum < distance && k < kSamples) {
    ++k;
    const Vec3 next = SegmentPoint(currentTrack, seg, 1.0f - static_cast<float>(k) / kSamples);
    chord = Length(next - previous);
    sum += chord;
    previous = next;
  }
  if (chord <= 0) {
    position = SegmentPoint(currentTrack, seg, 1.0f - static_cast<float>(k) / kSamples);
    return;
  }
  const float within = (distance - (sum - chord)) / chord;
  const float t = 1.0f - (static_cast<float>(k - 1) + within) / kSamples;
  position = SegmentPoint(currentTrack, seg, t);
  if (sum == distance) return;  // landed on a sample: keep the heading

  Vec3 d;
  const TrackPoint& anchor = track.points[seg * 3];
  if (targetMode && anchor.hasTarget) {
    d = anchor.target - position;
  } else {
    const float ahead = 1.0f - (static_cast<float>(k - 1) + within + 0.035f) / kSamples;
    d = SegmentPoint(currentTrack, seg, ahead) - position;
  }
  d = Normalized(d);

  const float fraction = step * turnRate;
  const float targetPitch = PitchOf(d);
  const float pitchDiff = targetPitch - pitch;
  if (std::fabs(fraction * pitchDiff) >= std::fabs(pitchDiff)) {
    pitch = targetPitch;
  } else {
    pitch += fraction * pitchDiff;
  }

  const float targetYaw = YawOf(d, yaw);
  float current = yaw;
  if (current > 360.0f) {
    current -= 360.0f;
  } else if (current < 0) {
    current += 360.0f;
  }
  float delta = targetYaw - current;
  for (int pass = 0; pass < 10; ++pass) {
    if (delta > 180.0f) {
      delta -= 360.0f;
    } else if (delta < -180.0f) {
      delta += 360.0f;
    }
  }
  if (std::fabs(delta) * std::fabs(fraction) > std::fabs(delta)) {
    yaw += delta;
  } else {
    yaw += delta * fraction;
  }
  if (yaw >= 360.0f) {
    yaw -= 360.0f;
  } else if (yaw < 0) {
    yaw += 360.0f;
  }
}
