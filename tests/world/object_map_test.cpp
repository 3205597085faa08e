#include "world/object_map.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "emd_bytes.h"
#include "support/recording_device.h"

namespace {
struct MapRecord {
  Vec3 position;
  float height = 3;
  float fogStart = 0, fogEnd = 0, maxDistance = -1, phase = 0;
  std::int32_t fixedHeight = 0;
  float speed = 1;
  Vec3 routeOffset;
  std::int32_t routeTrack = -1, startSegment = 0, filmable = 0, sphereMap = 0, model = 0;
};

EmdBytes MapFile(const std::vector<std::pair<std::string, std::string>>& models,
                 const std::vector<MapRecord>& objects) {
  EmdBytes e;
  e.I32(static_cast<std::int32_t>(models.size()));
  for (const auto& [m, a] : models) e.Str(m).Str(a);
  e.I32(static_cast<std::int32_t>(objects.size()));
  for (const MapRecord& o : objects) {
    e.V(o.position).F(o.height);
    for (int i = 0; i < 16; ++i) e.F(i % 5 == 0 ? 1.0f : 0.0f);  // identity
    e.F(o.fogStart).F(o.fogEnd).F(o.maxDistance).F(o.phase).I32(0).I32(o.fixedHeight).F(o.speed);
    e.V(o.routeOffset).I32(o.routeTrack).I32(o.startSegment).I32(o.filmable).I32(o.sphereMap).I32(o.model);
  }
  return e;
}

std::unique_ptr<ObjectMap> Loaded(const EmdBytes& e, HRESULT* result = nullptr) {
  auto map = std::make_unique<ObjectMap>();
  const HRESULT hr = map->Load(nullptr, "Map.emp", e.b.data(), e.b.size());
  if (result) *result = hr;
  return map;
}

// A butterfly-like model (one bone) with a 466-tick animation.
void GiveAnimation(EmdModel& model) {
  EmdBytes m;
  m.Header("emd", 0x0300, 0).I32(1).Str("Bone01").I32(-1);
  m.I32(1).Str("Box01").I32(1).V({0, 0, 0}).I32(1).I32(0).F(1).V({0, 0, 0});
  m.I32(1).V({0, 0, 1}).I32(0).F(1).V({0, 0, 1}).I32(0);
  m.I32(1).I32(-1).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
  ASSERT_EQ(model.Load("b.emd", m.b.data(), m.b.size()), S_OK);
  EmdBytes a;
  a.Append("esa", 4).Put<std::uint16_t>(0x0300).I32(466).I32(100).I32(6);
  for (int k = 0; k < 6; ++k) a.I32(k == 5 ? 466 : k * 100).V({0, 0, 0});
  a.I32(6);
  for (int k = 0; k < 6; ++k) a.I32(k == 5 ? 466 : k * 100).F(0).F(0).F(0).F(1);
  ASSERT_EQ(model.LoadAnimation("b.esa", a.b.data(), a.b.size()), S_OK);
}
}  // namespace

TEST(ObjectMap, reads_models_and_140_byte_records_to_the_end) {
  RecordingDevice dev;
  MapRecord dial;
  dial.model = 1;
  dial.position = {1, 2, 3};
  HRESULT hr = E_FAIL;
  auto map = Loaded(MapFile({{"absent.EMD", "none"}, {"dial.EMD", "none"}}, {MapRecord{}, dial}), &hr);
  ASSERT_EQ(hr, S_OK);
  EXPECT_EQ(map->modelCount, 2);
  EXPECT_EQ(map->objectCount, 2);
  EXPECT_STREQ(map->models[1].modelFile, "dial.EMD");
  EXPECT_STREQ(map->models[1].folder, "Models\\");
  EXPECT_EQ(map->models[0].alphaRef, 50);
  EXPECT_TRUE(map->objects[1].active);
  EXPECT_FLOAT_EQ(map->objects[1].position.z, 3);
  EXPECT_FLOAT_EQ(map->objects[1].baseRotation._22, 1);
  EXPECT_EQ(map->models[0].model.meshCount, 0);  // not in the archive: an empty slot
}

TEST(ObjectMap, refuses_files_outside_the_format) {
  RecordingDevice dev;
  HRESULT hr = S_OK;
  MapRecord badModel;
  badModel.model = 3;
  EXPECT_EQ(Loaded(MapFile({{"a.EMD", "none"}}, {badModel}), &hr)->objectCount, 0);
  EXPECT_EQ(hr, E_FAIL);
  MapRecord badTrack;
  badTrack.routeTrack = 77;
  EXPECT_EQ(Loaded(MapFile({{"a.EMD", "none"}}, {badTrack}), &hr)->objectCount, 0);
  const EmdBytes good = MapFile({{"a.EMD", "none"}}, {MapRecord{}});
  for (std::size_t cut = 0; cut < good.b.size(); cut += 9) {
    EmdBytes part;
    part.Append(good.b.data(), cut);
    auto map = Loaded(part, &hr);
    EXPECT_EQ(hr, E_FAIL) << cut;
    EXPECT_EQ(map->objectCount, 0) << cut;
  }
}

TEST(ObjectMap, advance_moves_the_phase_by_speed_and_wraps_at_the_animation_length) {
  RecordingDevice dev;
  MapRecord butterfly;
  butterfly.phase = 133.6f;
  auto map = Loaded(MapFile({{"butterfly.EMD", "butterfly.ESA"}}, {butterfly}));
  GiveAnimation(map->models[0].model);
  map->Advance(0.5f);
  EXPECT_NEAR(map->objects[0].animationPhase, 183.6f, 1e-3f);
  map->objects[0].animationPhase = 460;
  map->Advance(0.1f);
  EXPECT_NEAR(map->objects[0].animationPhase, 4.0f, 1e-3f);
}

TEST(ObjectMap, draw_skips_objects_beyond_their_max_distance_and_keeps_fog_when_asked) {
  RecordingDevice dev;
  MapRecord near, far, noFog;
  far.position = {0, 0, 60};
  far.maxDistance = 50;
  near.position = {0, 0, 40};
  near.maxDistance = 50;
  noFog.fogStart = -1;
  auto map = Loaded(MapFile({{"a.EMD", "none"}}, {near, far, noFog}));
  for (int i = 0; i < 3; ++i) map->models[0].model.Load("cube", CubeModel().b.data(), CubeModel().b.size());
  FrameView frame;  // the identity view: depth is z
  const float planes[6][4] = {{1, 0, 0, 1e4f}, {-1, 0, 0, 1e4f}, {0, 1, 0, 1e4f},
                              {0, -1, 0, 1e4f}, {0, 0, 1, 1e4f}, {0, 0, -1, 1e4f}};
  std::memcpy(frame.frustumPlanes, planes, sizeof planes);
  dev.rec.Clear();
  map->Draw(dev.device, frame, TextureRef{});
  EXPECT_EQ(dev.rec.Count("DrawIndexedPrimitive"), 2u);  // the far one is skipped

  map->objects[0].active = map->objects[1].active = false;
  dev.rec.Clear();
  map->Draw(dev.device, frame, TextureRef{});
  for (const RecordedCall& c : dev.rec.calls) {
    if (c.name == "SetRenderState") {
      EXPECT_NE(c.args[0], static_cast<DWORD>(D3DRS_FOGSTART));
      EXPECT_NE(c.args[0], static_cast<DWORD>(D3DRS_FOGCOLOR));
    }
  }
}

TEST(ObjectMap, without_routes_objects_stand_at_their_static_place) {
  RecordingDevice dev;
  MapRecord o;
  o.position = {5, 6, 7};
  o.routeTrack = 0;
  o.routeOffset = {100, 100, 100};
  auto map = Loaded(MapFile({{"a.EMD", "none"}}, {o}));
  map->models[0].model.Load("cube", CubeModel().b.data(), CubeModel().b.size());
  map->routesEnabled = false;
  map->Advance(1.0f);
  map->Draw(dev.device, FrameView{}, TextureRef{});
  EXPECT_FLOAT_EQ(map->models[0].model.world._41, 5);
  EXPECT_FLOAT_EQ(map->models[0].model.world._43, 7);
}

TEST(ObjectMap, route_driven_objects_follow_their_track_and_leave_the_camera_alone) {
  RecordingDevice dev;
  // Track 0 along +x from the origin; the camera plays track 1.
  EmdBytes tracks;
  tracks.I32(2);
  for (int t = 0; t < 2; ++t) {
    tracks.I32(4).Put<std::uint8_t>(t == 0).Put<std::uint8_t>(t == 0).Put<std::uint8_t>(0);
    for (int p = 0; p < 4; ++p) tracks.V({float(p) * 10, float(t) * 50, 0}).Put<std::uint8_t>(0).F(1).F(0);
  }
  CameraTrackSet set;
  ASSERT_EQ(set.LoadTracks(nullptr, "", tracks.b.data(), tracks.b.size()), S_OK);
  set.StartTrack(1, 0);
  set.AdvanceTrack(3);
  const Vec3 cameraAt = set.position;

  MapRecord o;
  o.routeTrack = 0;
  o.routeOffset = {0, -4, 0};
  o.fixedHeight = 1;
  o.position = {0, 9, 0};
  auto map = Loaded(MapFile({{"a.EMD", "none"}}, {o}));
  map->models[0].model.Load("cube", CubeModel().b.data(), CubeModel().b.size());
  map->trackSet = &set;
  map->routesEnabled = true;
  map->Advance(5);
  EXPECT_NEAR(map->objects[0].routePosition.x, 5, 1e-2f);
  EXPECT_NEAR(map->objects[0].yaw, 0, 1e-2f);
  EXPECT_EQ(set.currentTrack, 1);
  EXPECT_FLOAT_EQ(set.position.y, cameraAt.y);
  EXPECT_FLOAT_EQ(set.turnRate, 0.125f);
  EXPECT_EQ(set.targetMode, 1);
  map->Draw(dev.device, FrameView{}, TextureRef{});
  EXPECT_NEAR(map->models[0].model.world._41, 5, 1e-2f);
  EXPECT_NEAR(map->models[0].model.world._42, 9, 1e-2f);  // fixed height
}
