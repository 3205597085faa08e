// The director's shot list: what it holds, how it is shuffled, and the rule that a shot never
// repeats across a rebuild.
#include "scene/shot_schedule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "media/media_file.h"
#include "support/recording_device.h"
#include "world/camera_tracks.h"
#include "world/object_map.h"

namespace {
// The track file this build embeds in the scene archive.
std::unique_ptr<CameraTrackSet> ShippedTracks() {
  auto set = std::make_unique<CameraTrackSet>();
  ResourceView archive;
  OpenMediaResource(archive, kSceneArchiveId);
  MediaFile file(archive, "Data/Cam_Tracks.evd");
  EXPECT_TRUE(file) << "the scene archive has no camera tracks";
  if (file) {
    EXPECT_EQ(set->LoadTracks(nullptr, "Data/Cam_Tracks.evd", file.data(), file.size()), S_OK);
  }
  return set;
}

// A track the schedule can list: only its flags and segment count matter here.
void AddTrack(CameraTrackSet& set, bool objectPath, int segments = 1) {
  CameraTrack& t = set.tracks[set.trackCount++];
  t.objectPath = objectPath ? 1 : 0;
  t.pointCount = static_cast<std::uint16_t>(segments > 0 ? segments * 3 + 1 : 1);
  t.segmentCount = segments;
}

MapObject& AddObject(ObjectMap& map, bool filmable, int routeTrack, int startSegment = 0) {
  MapObject& o = map.objects[static_cast<std::size_t>(map.objectCount++)];
  o.filmable = filmable ? 1 : 0;
  o.routeTrack = routeTrack;
  o.startSegment = startSegment;
  return o;
}

std::multiset<std::pair<int, bool>> Contents(const ShotSchedule& s) {
  std::multiset<std::pair<int, bool>> contents;
  for (int i = 0; i < s.count; ++i) contents.emplace(s.entries[i].index, s.entries[i].isObjectShot);
  return contents;
}

class ShippedSchedule : public ::testing::Test {
 protected:
  void SetUp() override {
    tracks_ = ShippedTracks();
    ASSERT_EQ(tracks_->trackCount, 22);
    map_ = std::make_unique<ObjectMap>();
  }
  std::unique_ptr<CameraTrackSet> tracks_;
  std::unique_ptr<ObjectMap> map_;
};
}  // namespace

TEST_F(ShippedSchedule, lists_camera_tracks_5_to_21_once_each_and_no_object_shot) {
  {
    // The shipped map, its butterflies on the object-path tracks 0 to 4, none filmable.
    RecordingDevice dev;
    ResourceView archive;
    OpenMediaResource(archive, kSceneArchiveId);
    MediaFile file(archive, "Data/Map.emp");
    ASSERT_TRUE(file);
    ASSERT_EQ(map_->Load(dev.device, "Data/Map.emp", file.data(), file.size()), S_OK);
    ASSERT_EQ(map_->objectCount, 11);
  }
  std::multiset<std::pair<int, bool>> expected;
  for (int t = 5; t <= 21; ++t) expected.emplace(t, false);
  SceneRandom random;
  for (std::uint32_t seed : {0u, 1u, 1234567u}) {
    random.Seed(seed);
    ShotSchedule schedule;
    schedule.Rebuild(*tracks_, *map_, random);
    EXPECT_EQ(schedule.count, 17);
    EXPECT_EQ(schedule.current, 0);
    EXPECT_EQ(Contents(schedule), expected);
  }
}

TEST_F(ShippedSchedule, shuffles_with_25_to_125_swaps_set_by_the_first_draw) {
  int fewest = 1000, most = 0, unchanged = 0;
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    SceneRandom random;
    random.Seed(seed * 7919u);
    SceneRandom replay = random;
    const int expectedSwaps =
        static_cast<int>(static_cast<float>(replay.Next()) / 32767.0f * 100.0f + 25.0f);
    ShotSchedule schedule;
    const int swaps = schedule.Rebuild(*tracks_, *map_, random);
    ASSERT_EQ(swaps, expectedSwaps) << seed;
    ASSERT_GE(swaps, 25);
    ASSERT_LE(swaps, 125);
    fewest = std::min(fewest, swaps);
    most = std::max(most, swaps);
    // Two draws per swap and nothing else.
    for (int i = 0; i < 2 * swaps; ++i) replay.Next();
    ASSERT_EQ(random.Next(), replay.Next()) << seed;
    ASSERT_EQ(schedule.count, 17);
    bool inOrder = true;
    for (int i = 0; i < schedule.count; ++i) inOrder = inOrder && schedule.entries[i].index == 5 + i;
    unchanged += inOrder;
  }
  EXPECT_LE(fewest, 27);
  EXPECT_GE(most, 123);
  EXPECT_EQ(unchanged, 0) << "a shuffle left the tracks in file order";
}

TEST_F(ShippedSchedule, the_shot_that_ended_a_schedule_never_opens_the_next) {
  int ruleApplied = 0;
  for (std::uint32_t seed = 0; seed < 3000; ++seed) {
    SceneRandom random;
    random.Seed(seed);
    ShotSchedule schedule;
    schedule.Rebuild(*tracks_, *map_, random);
    for (int round = 0; round < 3; ++round) {
      const ShotEntry ended = schedule.entries[schedule.count - 1];
      // The same draws on a list with no history give the plain shuffle.
      SceneRandom replay = random;
      ShotSchedule plain;
      plain.Rebuild(*tracks_, *map_, replay);
      schedule.current = schedule.count;  // played to the end
      schedule.Rebuild(*tracks_, *map_, random);
      ASSERT_EQ(schedule.current, 0);
      ASSERT_FALSE(schedule.entries[0] == ended) << "seed " << seed << " round " << round;
      if (plain.entries[0] == ended) {
        // First and last exchanged, nothing else moved.
        ++ruleApplied;
        EXPECT_TRUE(schedule.entries[schedule.count - 1] == ended);
        EXPECT_TRUE(schedule.entries[0] == plain.entries[plain.count - 1]);
        for (int i = 1; i + 1 < schedule.count; ++i) {
          EXPECT_TRUE(schedule.entries[i] == plain.entries[i]);
        }
      } else {
        for (int i = 0; i < schedule.count; ++i) {
          ASSERT_TRUE(schedule.entries[i] == plain.entries[i]);
        }
      }
    }
  }
  // About one rebuild in 17 starts with the old last shot before the exchange.
  EXPECT_GT(ruleApplied, 300);
  EXPECT_LT(ruleApplied, 800);
}

TEST(ShotSchedule, tracks_first_then_filmable_objects_up_to_100_entries) {
  auto tracks = std::make_unique<CameraTrackSet>();
  for (int t = 0; t < CameraTrackSet::kMaxTracks; ++t) AddTrack(*tracks, t == 3);
  auto map = std::make_unique<ObjectMap>();
  for (int i = 0; i < ObjectMap::kMaxObjects; ++i) AddObject(*map, i != 1, i % 50);
  SceneRandom random;
  random.Seed(42);
  ShotSchedule schedule;
  schedule.Rebuild(*tracks, *map, random);
  ASSERT_EQ(schedule.count, ShotSchedule::kMaxEntries);
  // 49 tracks (3 is an object path), then objects in map order (1 is not filmable) until full.
  std::multiset<std::pair<int, bool>> expected;
  for (int t = 0; t < 50; ++t) {
    if (t != 3) expected.emplace(t, false);
  }
  for (int i = 0; expected.size() < 100; ++i) {
    if (i != 1) expected.emplace(i, true);
  }
  EXPECT_EQ(Contents(schedule), expected);
}

TEST(ShotSchedule, leaves_out_shots_that_cannot_run) {
  auto tracks = std::make_unique<CameraTrackSet>();
  AddTrack(*tracks, false, 2);  // 0
  AddTrack(*tracks, false, 0);  // 1: fewer than 4 points, never moves, never ends
  AddTrack(*tracks, true, 3);   // 2: object path with 3 segments
  auto map = std::make_unique<ObjectMap>();
  AddObject(*map, true, 2, 2);   // 0: filmable on track 2, segment 2
  AddObject(*map, true, -1);     // 1: filmable but standing still
  AddObject(*map, true, 7);      // 2: a route track that is not loaded
  AddObject(*map, true, 2, 3);   // 3: a start segment past the route's end
  AddObject(*map, true, 1);      // 4: a route without segments
  AddObject(*map, false, 2, 0);  // 5: not filmable
  SceneRandom random;
  ShotSchedule schedule;
  schedule.Rebuild(*tracks, *map, random);
  const std::multiset<std::pair<int, bool>> expected = {{0, false}, {0, true}};
  EXPECT_EQ(Contents(schedule), expected);
}

TEST(ShotSchedule, an_empty_or_single_shot_list) {
  auto tracks = std::make_unique<CameraTrackSet>();
  auto map = std::make_unique<ObjectMap>();
  SceneRandom random;
  ShotSchedule schedule;
  schedule.current = 5;
  const int swaps = schedule.Rebuild(*tracks, *map, random);
  EXPECT_GE(swaps, 25);
  EXPECT_LE(swaps, 125);
  EXPECT_EQ(schedule.count, 0);
  EXPECT_EQ(schedule.current, 0);
  EXPECT_FALSE(schedule.HasCurrent());
  schedule.Rebuild(*tracks, *map, random);
  EXPECT_EQ(schedule.count, 0);

  // Object paths only: still nothing to film.
  AddTrack(*tracks, true);
  schedule.Rebuild(*tracks, *map, random);
  EXPECT_EQ(schedule.count, 0);

  // One shot: it follows itself, as there is no other.
  AddTrack(*tracks, false);
  for (int round = 0; round < 3; ++round) {
    schedule.Rebuild(*tracks, *map, random);
    ASSERT_EQ(schedule.count, 1);
    EXPECT_TRUE(schedule.HasCurrent());
    EXPECT_TRUE((schedule.entries[0] == ShotEntry{1, false}));
  }
}
