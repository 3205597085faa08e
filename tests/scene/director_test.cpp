// The camera director on the scene object: track shots from the shipped tracks, tracks filmed
// from their anchors, object shots, and the cuts between them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "media/media_file.h"
#include "scene/clock_scene.h"
#include "support/clock_scene_inside.h"
#include "support/recording_device.h"

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;

Vec3 Forward(float yaw, float pitch) {
  const float y = yaw * kRadiansPerDegree, p = pitch * kRadiansPerDegree;
  return {std::cos(y) * std::cos(p), std::sin(p), std::sin(y) * std::cos(p)};
}

// A track of straight segments through `anchors` (handles at thirds), all at `speed`.
int AddStraightTrack(CameraTrackSet& set, const std::vector<Vec3>& anchors, float speed,
                     bool filmed = false, bool objectPath = false) {
  const int index = set.trackCount++;
  CameraTrack& t = set.tracks[index];
  t = CameraTrack{};
  t.filmed = filmed ? 1 : 0;
  t.objectPath = objectPath ? 1 : 0;
  int n = 0;
  for (std::size_t i = 0; i < anchors.size(); ++i) {
    t.points[n].position = anchors[i];
    t.points[n++].speed = speed;
    if (i + 1 == anchors.size()) break;
    const Vec3 d = anchors[i + 1] - anchors[i];
    t.points[n++].position = anchors[i] + d * (1.0f / 3);
    t.points[n++].position = anchors[i] + d * (2.0f / 3);
  }
  t.pointCount = static_cast<std::uint16_t>(n);
  const int current = set.currentTrack;
  set.currentTrack = index;
  set.PrepareTrack();
  set.currentTrack = current;
  return index;
}

void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
  EXPECT_NEAR(a.x, b.x, tolerance) << what;
  EXPECT_NEAR(a.y, b.y, tolerance) << what;
  EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

class Director : public ::testing::Test {
 protected:
  void SetUp() override { Make({}); }

  void Make(const std::function<void(RecordingControl&)>& configure) {
    app_.reset();
    dev_ = std::make_unique<RecordingDevice>(640, 480, configure);
    app_ = std::make_unique<ClockScene>();
    Inside(*app_).random.Seed(20090305);
    Inside(*app_).shotFade.Create(dev_->device, D3DFMT_X8R8G8B8, D3DFMT_D16);
    Inside(*app_).shotFade.fadingIn = false;
    Inside(*app_).shotFade.speed = 30;
    Inside(*app_).objectMap.trackSet = &Inside(*app_).trackSet;
  }

  void LoadShippedTracks() {
    ResourceView archive;
    OpenMediaResource(archive, kSceneArchiveId);
    MediaFile file(archive, "Data/Cam_Tracks.evd");
    ASSERT_TRUE(file) << "the scene archive has no camera tracks";
    ASSERT_EQ(Inside(*app_).trackSet.LoadTracks(dev_->device, "Data/Cam_Tracks.evd", file.data(), file.size()),
              S_OK);
    ASSERT_EQ(Inside(*app_).trackSet.trackCount, 22);
  }

  // The first shot, as scene loading starts it.
  void StartFirstShot() {
    app_->RebuildShotSchedule();
    ASSERT_GT(Inside(*app_).shotSchedule.count, 0);
    app_->StartShot(Inside(*app_).shotSchedule.entries[0]);
  }

  // Time units a straight run along a track takes, speed varying linearly on each segment.
  static float TravelTime(const CameraTrack& t) {
    float time = 0;
    for (int s = 0; s < t.segmentCount; ++s) {
      const float length = t.segmentLengths[s];
      const float s0 = std::fmax(t.points[3 * s].speed, 0.01f);
      const float s3 = std::fmax(t.points[3 * s + 3].speed, 0.01f);
      time += std::fabs(s3 - s0) < 1e-6f ? length / s0 : length / (s3 - s0) * std::log(s3 / s0);
    }
    return time;
  }

  std::unique_ptr<RecordingDevice> dev_;
  std::unique_ptr<ClockScene> app_;
};
}  // namespace

TEST_F(Director, a_track_shot_flies_its_track_to_the_end_then_cuts_once_to_the_next_entry) {
  LoadShippedTracks();
  StartFirstShot();
  ClockScene& scene = *app_;
  ClockSceneInside a(scene);
  const int first = a.shotSchedule.entries[0].index;
  const int next = a.shotSchedule.entries[1].index;
  const CameraTrack& track = a.trackSet.tracks[first];
  ExpectNear(a.savedEye, track.points[0].position, 1e-4f, "saved eye at the first anchor");

  constexpr float kUnits = 0.5f;
  int steps = 0, lastSegment = 0;
  while (a.cutCount == 0 && steps < 200000) {
    scene.DirectorStep(dev_->device, kUnits);
    ++steps;
    if (a.cutCount != 0) break;
    // An unfilmed track: the camera is the player.
    ASSERT_EQ(a.trackSet.currentTrack, first);
    ASSERT_EQ(a.eye.x, a.trackSet.position.x);
    ASSERT_EQ(a.eye.z, a.trackSet.position.z);
    ASSERT_EQ(a.yaw, a.trackSet.yaw);
    ASSERT_EQ(a.pitch, a.trackSet.pitch);
    ASSERT_EQ(a.savedDistance, a.trackSet.distance);
    ASSERT_GE(a.savedSegment, lastSegment) << "segments are played in order";
    lastSegment = a.savedSegment;
  }
  ASSERT_EQ(a.cutCount, 1);
  EXPECT_EQ(lastSegment, track.segmentCount - 1) << "every segment was flown";
  // The run takes the track's travel time, within the error of half-unit steps.
  const float expected = TravelTime(track);
  EXPECT_NEAR(steps * kUnits, expected, 0.01f * expected + 2 * kUnits * track.segmentCount)
      << "track " << first;

  // One capture, and the next entry started from its beginning.
  EXPECT_EQ(a.shotFade.alpha, 255.0f);
  EXPECT_EQ(a.shotSchedule.current, 1);
  EXPECT_EQ(a.trackSet.currentTrack, next);
  EXPECT_EQ(a.savedSegment, 0);
  EXPECT_EQ(a.savedDistance, 0.0f);
  ExpectNear(a.eye, a.trackSet.tracks[next].points[0].position, 1e-4f, "eye at the new track's start");
  EXPECT_EQ(a.yaw, a.trackSet.yaw);
  scene.DirectorStep(dev_->device, kUnits);
  EXPECT_EQ(a.cutCount, 1);
  EXPECT_EQ(a.trackSet.currentTrack, next);
  EXPECT_GT(a.savedDistance, 0.0f);
}

TEST_F(Director, a_whole_schedule_films_each_track_once_then_a_new_shuffle_follows) {
  LoadShippedTracks();
  StartFirstShot();
  ClockScene& scene = *app_;
  ClockSceneInside a(scene);
  const ShotSchedule firstSchedule = a.shotSchedule;
  ASSERT_EQ(firstSchedule.count, 17);

  std::vector<int> filmed = {a.trackSet.currentTrack};
  int steps = 0;
  while (a.cutCount < 17 && steps < 500000) {
    const int before = a.cutCount;
    scene.DirectorStep(dev_->device, 4.0f);
    ++steps;
    if (a.cutCount != before) {
      ASSERT_EQ(a.cutCount, before + 1) << "one cut per finished shot";
      filmed.push_back(a.trackSet.currentTrack);
    }
  }
  ASSERT_EQ(a.cutCount, 17);
  for (int i = 0; i < 17; ++i) EXPECT_EQ(filmed[i], firstSchedule.entries[i].index) << i;
  // The list ran out: a new one, whose first shot is not the one just ended.
  EXPECT_EQ(a.shotSchedule.current, 0);
  EXPECT_EQ(a.shotSchedule.count, 17);
  EXPECT_NE(filmed[17], firstSchedule.entries[16].index);
  EXPECT_EQ(filmed[17], a.shotSchedule.entries[0].index);
}

TEST_F(Director, a_filmed_track_is_watched_from_each_segments_first_anchor) {
  const Vec3 a0{10, 5, 0}, a1{20, 5, 30}, a2{30, 15, 40};
  AddStraightTrack(Inside(*app_).trackSet, {a0, a1, a2}, 1.0f, /*filmed=*/true);
  StartFirstShot();
  ClockScene& scene = *app_;
  ClockSceneInside a(scene);
  a.eye = {-50, -50, -50};

  bool sawFirst = false, sawSecond = false;
  int steps = 0;
  while (a.cutCount == 0 && steps < 1000) {
    scene.DirectorStep(dev_->device, 0.5f);
    ++steps;
    if (a.cutCount != 0) break;
    const Vec3 anchor = a.trackSet.segment == 0 ? a0 : a1;
    sawFirst = sawFirst || a.trackSet.segment == 0;
    sawSecond = sawSecond || a.trackSet.segment == 1;
    // The eye stands still on the anchor and turns to the point moving along the track.
    ASSERT_EQ(a.eye.x, anchor.x) << steps;
    ASSERT_EQ(a.eye.y, anchor.y) << steps;
    ASSERT_EQ(a.eye.z, anchor.z) << steps;
    ExpectNear(a.savedEye, a.trackSet.position, 0, "the moving point is kept");
    ExpectNear(Forward(a.yaw, a.pitch), Normalized(a.savedEye - anchor), 1e-3f, "looks at it");
    if (a.trackSet.segment == 0) {
      EXPECT_NEAR(a.yaw, 71.56505f, 1e-2f);
      EXPECT_NEAR(a.pitch, 0.0f, 1e-2f);
    } else {
      EXPECT_NEAR(a.yaw, 45.0f, 1e-2f);
      EXPECT_NEAR(a.pitch, 35.26439f, 1e-2f);
    }
  }
  EXPECT_TRUE(sawFirst);
  EXPECT_TRUE(sawSecond);
  // About 31.6 + 17.3 units of track at speed 1.
  EXPECT_NEAR(steps * 0.5f, 48.95f, 1.0f);
  // The only shot starts again, the eye back on its first anchor at once.
  ASSERT_EQ(a.cutCount, 1);
  EXPECT_EQ(a.eye.x, a0.x);
  EXPECT_EQ(a.eye.y, a0.y);
  EXPECT_EQ(a.eye.z, a0.z);
  EXPECT_EQ(a.savedSegment, 0);
}

// A moving point straight along the z axis lies at 90 or 270 degrees of heading.
TEST_F(Director, a_filmed_track_along_the_z_axis_faces_along_it) {
  const struct {
    Vec3 to;
    float yaw;
  } cases[] = {{{0, 0, 30}, 90.0f}, {{0, 0, -30}, 270.0f}, {{30, 0, 0}, 0.0f}, {{-30, 0, 0}, 180.0f}};
  for (const auto& c : cases) {
    Make({});
    AddStraightTrack(Inside(*app_).trackSet, {{0, 0, 0}, c.to}, 1.0f, /*filmed=*/true);
    StartFirstShot();
    app_->DirectorStep(dev_->device, 1.0f);
    EXPECT_NEAR(Inside(*app_).yaw, c.yaw, 1e-3f) << c.to.x << " " << c.to.z;
    EXPECT_NEAR(Inside(*app_).pitch, 0.0f, 1e-3f);
  }
}

TEST_F(Director, an_object_shot_watches_the_object_until_its_route_ends) {
  ClockScene& scene = *app_;
  ClockSceneInside a(scene);
  const Vec3 r0{0, 0, 0}, r1{30, 0, 10}, r2{40, 10, 40}, r3{10, 0, 50};
  AddStraightTrack(a.trackSet, {r0, r1, r2, r3}, 2.0f, false, /*objectPath=*/true);
  const Vec3 c0{100, 20, 0};
  AddStraightTrack(a.trackSet, {c0, {100, 20, 40}}, 1.0f);
  MapObject& o = a.objectMap.objects[0];
  a.objectMap.objectCount = 1;
  o.filmable = 1;
  o.routeTrack = 0;
  o.startSegment = 1;
  o.currentSegment = 2;
  o.active = false;
  a.objectMap.routesEnabled = true;

  scene.RebuildShotSchedule();
  ASSERT_EQ(a.shotSchedule.count, 2);
  int objectEntry = a.shotSchedule.entries[0].isObjectShot ? 0 : 1;
  ASSERT_TRUE(a.shotSchedule.entries[objectEntry].isObjectShot);
  a.shotSchedule.current = objectEntry;
  scene.StartShot(a.shotSchedule.entries[objectEntry]);
  EXPECT_TRUE(o.active);
  EXPECT_EQ(o.currentSegment, 1);
  EXPECT_EQ(o.distance, 0.0f);
  EXPECT_EQ(a.trackSet.targetMode, 1);
  ExpectNear(Forward(o.yaw, o.pitch), Normalized(r2 - r1), 1e-3f, "the object faces its way");

  bool sawSecond = false;
  int steps = 0;
  while (a.cutCount == 0 && steps < 1000) {
    a.objectMap.Advance(0.5f);
    scene.DirectorStep(dev_->device, 0.5f);
    ++steps;
    if (a.cutCount != 0) break;
    const Vec3 anchor = o.currentSegment == 1 ? r1 : r2;
    ASSERT_TRUE(o.currentSegment == 1 || o.currentSegment == 2) << o.currentSegment;
    sawSecond = sawSecond || o.currentSegment == 2;
    ASSERT_EQ(a.eye.x, anchor.x);
    ASSERT_EQ(a.eye.y, anchor.y);
    ASSERT_EQ(a.eye.z, anchor.z);
    ExpectNear(Forward(a.yaw, a.pitch), Normalized(o.routePosition - anchor), 1e-3f, "watches it");
  }
  EXPECT_TRUE(sawSecond);
  // The route ended (the object went out) and the camera track took over.
  ASSERT_EQ(a.cutCount, 1);
  EXPECT_FALSE(o.active);
  EXPECT_EQ(a.shotSchedule.entries[a.shotSchedule.current].index, 1);
  EXPECT_FALSE(a.shotSchedule.entries[a.shotSchedule.current].isObjectShot);
  EXPECT_EQ(a.trackSet.currentTrack, 1);
  EXPECT_EQ(a.eye.x, c0.x);
  EXPECT_EQ(a.eye.z, c0.z);
  EXPECT_EQ(a.shotFade.alpha, 255.0f);
}

TEST_F(Director, with_nothing_to_film_the_camera_stays_where_it_is) {
  ClockScene& scene = *app_;
  ClockSceneInside a(scene);
  AddStraightTrack(a.trackSet, {{0, 0, 0}, {10, 0, 0}}, 1.0f, false, /*objectPath=*/true);
  scene.RebuildShotSchedule();
  ASSERT_EQ(a.shotSchedule.count, 0);
  a.eye = {1, 2, 3};
  a.yaw = 10;
  a.pitch = 5;
  for (int i = 0; i < 20; ++i) scene.DirectorStep(dev_->device, 3.0f);
  scene.AdvanceShot();
  scene.DirectorStep(dev_->device, 3.0f);
  EXPECT_EQ(a.eye.x, 1.0f);
  EXPECT_EQ(a.eye.y, 2.0f);
  EXPECT_EQ(a.eye.z, 3.0f);
  EXPECT_EQ(a.yaw, 10.0f);
  EXPECT_EQ(a.pitch, 5.0f);
  EXPECT_EQ(a.cutCount, 0);
  EXPECT_EQ(a.shotSchedule.current, 0);
}

TEST_F(Director, cuts_without_a_fade_when_its_target_could_not_be_made) {
  Make([](RecordingControl& r) { r.textureMemoryBytes = 1u << 20; });
  ClockScene& scene = *app_;
  ClockSceneInside a(scene);
  ASSERT_FALSE(a.shotFade.valid);
  AddStraightTrack(a.trackSet, {{0, 0, 0}, {10, 0, 0}}, 1.0f);
  AddStraightTrack(a.trackSet, {{0, 50, 0}, {0, 50, 10}}, 1.0f);
  StartFirstShot();
  const int second = a.shotSchedule.entries[1].index;
  for (int i = 0; i < 30 && a.cutCount == 0; ++i) scene.DirectorStep(dev_->device, 1.0f);
  ASSERT_EQ(a.cutCount, 1);
  EXPECT_EQ(a.trackSet.currentTrack, second);
  EXPECT_EQ(a.shotFade.alpha, 0.0f) << "nothing to fade";
  dev_->rec.Clear();
  a.shotFade.Draw(dev_->device);
  EXPECT_EQ(dev_->rec.Count("DrawPrimitive"), 0u);
}
