#include "world/camera_tracks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {
// Writes the track file format, independently of the loader.
struct TrackFileWriter {
  std::vector<std::uint8_t> bytes;
  template <typename T>
  void Put(T v) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
    bytes.insert(bytes.end(), p, p + sizeof v);
  }
  void Begin(int tracks) { Put<std::int32_t>(tracks); }
  void Track(std::uint32_t countField, std::uint8_t closed, std::uint8_t object, std::uint8_t filmed) {
    Put(countField);
    Put(closed);
    Put(object);
    Put(filmed);
  }
  void Point(Vec3 p, float speed, float hold = 0, const Vec3* target = nullptr,
             std::uint8_t hasTargetByte = 0) {
    Put(p.x), Put(p.y), Put(p.z);
    Put<std::uint8_t>(target ? 1 : hasTargetByte);
    if (target) Put(target->x), Put(target->y), Put(target->z);
    Put(speed);
    Put(hold);
  }
  // A straight track through the given anchors, handles at thirds.
  void Straight(const std::vector<Vec3>& anchors, const std::vector<float>& speeds) {
    Track(static_cast<std::uint32_t>((anchors.size() - 1) * 3 + 1), 0, 0, 0);
    for (std::size_t i = 0; i < anchors.size(); ++i) {
      Point(anchors[i], speeds[i]);
      if (i + 1 == anchors.size()) break;
      const Vec3 d = anchors[i + 1] - anchors[i];
      Point(anchors[i] + d * (1.0f / 3), 0);
      Point(anchors[i] + d * (2.0f / 3), 0);
    }
  }
};

std::unique_ptr<CameraTrackSet> Load(const TrackFileWriter& w, HRESULT* result = nullptr) {
  auto set = std::make_unique<CameraTrackSet>();
  const HRESULT hr = set->LoadTracks(nullptr, "", w.bytes.data(), w.bytes.size());
  if (result) *result = hr;
  return set;
}
}  // namespace

TEST(CameraTracks, reads_the_low_16_bits_of_the_count_and_targets_only_on_exactly_one) {
  TrackFileWriter w;
  w.Begin(2);
  w.Track(0x6A7F002Bu, 1, 1, 0);  // bytes 2B 00 7F 6A: 43 points
  const Vec3 target{1, 2, 3};
  for (int i = 0; i < 43; ++i) {
    if (i == 3) {
      w.Point({float(i), 0, 0}, 0.5f, 2.0f, &target);
    } else {
      w.Point({float(i), 0, 0}, 0.25f, 0, nullptr, i == 6 ? 7 : 0);  // 7 is not "has target"
    }
  }
  w.Straight({{0, 0, 0}, {10, 0, 0}}, {1, 1});
  HRESULT hr = E_FAIL;
  auto set = Load(w, &hr);
  ASSERT_EQ(hr, S_OK);
  ASSERT_EQ(set->trackCount, 2);
  EXPECT_EQ(set->tracks[0].pointCount, 43);
  EXPECT_EQ(set->tracks[0].segmentCount, 14);
  EXPECT_EQ(set->tracks[0].closed, 1);
  EXPECT_EQ(set->tracks[0].objectPath, 1);
  EXPECT_EQ(set->tracks[0].points[3].hasTarget, 1);
  EXPECT_FLOAT_EQ(set->tracks[0].points[3].target.z, 3.0f);
  EXPECT_FLOAT_EQ(set->tracks[0].points[3].hold, 2.0f);
  EXPECT_EQ(set->tracks[0].points[6].hasTarget, 0);
  EXPECT_FLOAT_EQ(set->tracks[0].points[42].position.x, 42.0f);
  EXPECT_NEAR(set->tracks[1].segmentLengths[0], 10.0f, 1e-3f);
  EXPECT_EQ(set->currentTrack, 0);
}

TEST(CameraTracks, refuses_a_file_outside_the_format_and_stays_empty) {
  TrackFileWriter good;
  good.Begin(1);
  good.Straight({{0, 0, 0}, {10, 0, 0}}, {1, 1});
  for (std::size_t cut = 0; cut < good.bytes.size(); ++cut) {
    TrackFileWriter w;
    w.bytes.assign(good.bytes.begin(), good.bytes.begin() + static_cast<long>(cut));
    HRESULT hr = S_OK;
    auto set = Load(w, &hr);
    EXPECT_EQ(hr, E_FAIL) << cut;
    EXPECT_EQ(set->trackCount, 0) << cut;
  }
  TrackFileWriter negative;
  negative.Begin(-1);
  EXPECT_EQ(Load(negative)->trackCount, 0);
  CameraTrackSet set;
  EXPECT_EQ(set.LoadTracks(nullptr, "/nonexistent/Cam_Tracks.evd", nullptr, 0), E_FAIL);
}

TEST(CameraTracks, tracks_and_points_beyond_capacity_are_read_past_not_stored) {
  TrackFileWriter w;
  w.Begin(52);
  w.Track(160, 0, 0, 0);
  for (int i = 0; i < 160; ++i) w.Point({float(i), 0, 0}, 1);
  for (int t = 1; t < 52; ++t) w.Straight({{0, 0, 0}, {float(t), 0, 0}}, {1, 1});
  HRESULT hr = E_FAIL;
  auto set = Load(w, &hr);
  ASSERT_EQ(hr, S_OK);
  EXPECT_EQ(set->trackCount, CameraTrackSet::kMaxTracks);
  EXPECT_EQ(set->tracks[0].pointCount, CameraTrack::kMaxPoints);
  EXPECT_EQ(set->tracks[0].segmentCount, 49);
  EXPECT_NEAR(set->tracks[49].segmentLengths[0], 49.0f, 1e-2f);
}

TEST(CameraTracks, speed_interpolates_between_the_anchors_by_distance) {
  TrackFileWriter w;
  w.Begin(1);
  w.Straight({{0, 0, 0}, {30, 0, 0}}, {0.102f, 0.498f});
  auto set = Load(w);
  set->StartTrack(0, 0);
  set->distance = set->tracks[0].segmentLengths[0] / 2;
  set->AdvanceTrack(0);  // a step of 0 still moves a little
  EXPECT_NEAR(set->speed, 0.3f, 1e-4f);
  EXPECT_GT(set->distance, set->tracks[0].segmentLengths[0] / 2);
}

TEST(CameraTracks, a_large_step_crosses_several_segments_and_wraps_with_finished) {
  TrackFileWriter w;
  w.Begin(1);
  w.Straight({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}}, {1, 1, 1, 1});
  auto set = Load(w);
  set->StartTrack(0, 0);
  set->AdvanceTrack(25);
  EXPECT_EQ(set->segment, 2);
  EXPECT_EQ(set->finished, 0);
  EXPECT_NEAR(set->distance, 5.0f, 1e-3f);
  EXPECT_NEAR(set->position.x, 25.0f, 1e-2f);
  set->AdvanceTrack(10);  // past the end: starts over on segment 0
  EXPECT_EQ(set->segment, 0);
  EXPECT_EQ(set->finished, 1);
  EXPECT_NEAR(set->position.x, 5.0f, 1e-2f);
  set->AdvanceTrack(1);
  EXPECT_EQ(set->finished, 0);  // a one-call signal
}

TEST(CameraTracks, holds_wait_then_pass_the_overshoot_on) {
  TrackFileWriter w;
  w.Begin(1);
  w.Track(4, 0, 0, 0);
  w.Point({0, 0, 0}, 1, 2.0f);
  w.Point({10.f / 3, 0, 0}, 0);
  w.Point({20.f / 3, 0, 0}, 0);
  w.Point({10, 0, 0}, 1);
  auto set = Load(w);
  set->StartTrack(0, 0);
  EXPECT_FLOAT_EQ(set->holdRemaining, 2.0f);
  set->AdvanceTrack(1.5f);
  EXPECT_FLOAT_EQ(set->distance, 0.0f);
  EXPECT_FLOAT_EQ(set->position.x, 0.0f);
  set->AdvanceTrack(1.5f);  // 0.5 of hold left, 1.0 moves on
  EXPECT_NEAR(set->distance, 1.0f, 1e-4f);
}

TEST(CameraTracks, turning_smooths_at_small_steps_and_snaps_at_large_ones) {
  TrackFileWriter w;
  w.Begin(1);
  // Heading along +z: yaw 90; climbing gently.
  w.Straight({{0, 0, 0}, {0, 0, 1000}}, {0.001f, 0.001f});
  auto set = Load(w);
  set->StartTrack(0, 0);
  EXPECT_NEAR(set->yaw, 90.0f, 1e-3f);
  set->yaw = 0;
  set->pitch = 10;
  set->AdvanceTrack(0.16f);  // 2 % of the remaining angle
  EXPECT_NEAR(set->yaw, 1.8f, 1e-3f);
  EXPECT_NEAR(set->pitch, 9.8f, 1e-3f);
  set->yaw = 0;
  set->pitch = 10;
  set->AdvanceTrack(8.0f);
  EXPECT_NEAR(set->yaw, 90.0f, 1e-3f);
  EXPECT_NEAR(set->pitch, 0.0f, 1e-3f);
}

TEST(CameraTracks, a_heading_from_350_to_10_turns_through_zero) {
  TrackFileWriter w;
  w.Begin(1);
  const float r = 10.0f * 0.017453292f;
  w.Straight({{0, 0, 0}, {1000 * std::cos(r), 0, 1000 * std::sin(r)}}, {0.001f, 0.001f});
  auto set = Load(w);
  set->StartTrack(0, 0);
  EXPECT_NEAR(set->yaw, 10.0f, 1e-2f);
  set->yaw = 350;
  set->AdvanceTrack(0.16f);
  EXPECT_NEAR(set->yaw, 350.4f, 1e-2f);
  set->AdvanceTrack(8.0f);
  EXPECT_NEAR(set->yaw, 10.0f, 1e-2f);
}

TEST(CameraTracks, anchors_targets_steer_the_view_when_target_mode_is_on) {
  TrackFileWriter w;
  w.Begin(1);
  const Vec3 target{0, 100, 0};  // straight up from the start
  w.Track(4, 0, 0, 0);
  w.Point({0, 0, 0}, 1, 0, &target);
  w.Point({10, 0, 0}, 0);
  w.Point({20, 0, 0}, 0);
  w.Point({30, 0, 0}, 1);
  auto set = Load(w);
  set->StartTrack(0, 0);
  EXPECT_NEAR(set->pitch, 90.0f, 1e-3f);
  set->targetMode = 0;
  set->StartTrack(0, 0);
  EXPECT_NEAR(set->pitch, 0.0f, 1e-3f);
  EXPECT_NEAR(set->yaw, 0.0f, 1e-3f);
}

TEST(CameraTracks, degenerate_tracks_never_hang_or_produce_nan) {
  TrackFileWriter w;
  w.Begin(2);
  w.Straight({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}}, {1, 1, 1});  // zero-length segments
  w.Track(2, 0, 0, 0);                                        // too short for a segment
  w.Point({0, 0, 0}, 1);
  w.Point({1, 0, 0}, 1);
  auto set = Load(w);
  EXPECT_EQ(set->tracks[1].segmentCount, 0);
  set->StartTrack(0, 0);
  set->AdvanceTrack(3);
  EXPECT_FALSE(std::isnan(set->position.x));
  EXPECT_FALSE(std::isnan(set->yaw));
  EXPECT_FALSE(std::isnan(set->pitch));
  set->StartTrack(1, 0);  // no segment to start: ignored
  EXPECT_EQ(set->currentTrack, 0);
  set->StartTrack(7, 0);
  EXPECT_EQ(set->currentTrack, 0);
}
