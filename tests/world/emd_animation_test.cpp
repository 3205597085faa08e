#include <gtest/gtest.h>

#include <memory>

#include "emd_bytes.h"
#include "gpu_tables/vertex_buffer_table.h"
#include "support/recording_device.h"
#include "world/emd_model.h"

namespace {
// One bone, one mesh of a single vertex weighted fully to the bone (at the bone's origin)
// with one normal (0, 0, 1) in bone space, one triangle on it.
EmdBytes OneBoneModel() {
  EmdBytes e;
  e.Header("emd", 0x0300, 0).I32(1).Str("Bone01").I32(-1);
  e.I32(1).Str("Box01").I32(1);
  e.V({0, 0, 0}).I32(1).I32(0).F(1).V({0, 0, 0});    // position and its weight
  e.I32(1).V({0, 0, 1}).I32(0).F(1).V({0, 0, 1});     // one normal and its weight
  e.I32(0);                                          // no uv sets
  e.I32(1).I32(-1).I32(1).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0).I32(0);
  return e;
}

// keys at 0, 100, ... with the bone rising 10 units per 100 ticks and no rotation.
EmdBytes Animation(int keys, std::int32_t length) {
  EmdBytes e;
  e.Append("esa", 4);
  e.Put<std::uint16_t>(0x0300).I32(length).I32(100);
  e.I32(keys);
  for (int k = 0; k < keys; ++k) e.I32(k * 100).V({0, 10.0f * k, 0});
  e.I32(keys);
  for (int k = 0; k < keys; ++k) e.I32(k * 100).F(0).F(0).F(0).F(1);
  return e;
}
}  // namespace

TEST(EmdAnimation, keys_interpolate_by_time_and_skinning_moves_the_buffer) {
  RecordingDevice dev;
  auto model = std::make_unique<EmdModel>();
  const EmdBytes m = OneBoneModel();
  ASSERT_EQ(model->Load("b.emd", m.b.data(), m.b.size()), S_OK);
  const EmdBytes a = Animation(6, 466);
  ASSERT_EQ(model->LoadAnimation("b.esa", a.b.data(), a.b.size()), S_OK);
  EXPECT_TRUE(model->hasAnimation);

  model->animationTime = 150;  // halfway between keys 1 and 2
  model->Animate(0);
  const auto* v = static_cast<const ModelVertex*>(g_vertexBuffers.LockVertices(model->meshes[0].vertexBuffer));
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v[0].y, 15.0f);
  EXPECT_FLOAT_EQ(v[0].nz, 1.0f);
  g_vertexBuffers.UnlockVertices(model->meshes[0].vertexBuffer);

  model->animationTime = 466;
  model->Animate(0);
  EXPECT_FLOAT_EQ(model->animationTime, 466.0f);  // no wrap at equality
  model->Animate(0.5f);
  EXPECT_FLOAT_EQ(model->animationTime, 0.5f);
}

TEST(EmdAnimation, bad_animations_are_refused) {
  RecordingDevice dev;
  auto model = std::make_unique<EmdModel>();
  const EmdBytes m = OneBoneModel();
  ASSERT_EQ(model->Load("b.emd", m.b.data(), m.b.size()), S_OK);
  EmdBytes wrongVersion = Animation(2, 100);
  wrongVersion.b[4] = 0x00, wrongVersion.b[5] = 0x02;
  EXPECT_EQ(model->LoadAnimation("b.esa", wrongVersion.b.data(), wrongVersion.b.size()), E_FAIL);
  EmdBytes zeroInterval = Animation(2, 100);
  zeroInterval.b[10] = zeroInterval.b[11] = zeroInterval.b[12] = zeroInterval.b[13] = 0;
  EXPECT_EQ(model->LoadAnimation("b.esa", zeroInterval.b.data(), zeroInterval.b.size()), E_FAIL);
  const EmdBytes good = Animation(3, 200);
  for (std::size_t cut = 0; cut + 1 < good.b.size(); cut += 5) {
    EXPECT_EQ(model->LoadAnimation("b.esa", good.b.data(), cut), E_FAIL) << cut;
  }
  EXPECT_FALSE(model->hasAnimation);
  model->Animate(10);  // nothing to animate: no change, no crash
  EXPECT_FLOAT_EQ(model->animationTime, 0.0f);
}

TEST(EmdAnimation, a_time_past_the_last_key_holds_the_last_key) {
  RecordingDevice dev;
  auto model = std::make_unique<EmdModel>();
  const EmdBytes m = OneBoneModel();
  ASSERT_EQ(model->Load("b.emd", m.b.data(), m.b.size()), S_OK);
  const EmdBytes a = Animation(2, 466);  // keys at 0 and 100 only
  ASSERT_EQ(model->LoadAnimation("b.esa", a.b.data(), a.b.size()), S_OK);
  model->animationTime = 300;
  model->Animate(0);
  const auto* v = static_cast<const ModelVertex*>(g_vertexBuffers.LockVertices(model->meshes[0].vertexBuffer));
  ASSERT_NE(v, nullptr);
  EXPECT_FLOAT_EQ(v[0].y, 10.0f);
  g_vertexBuffers.UnlockVertices(model->meshes[0].vertexBuffer);
}
