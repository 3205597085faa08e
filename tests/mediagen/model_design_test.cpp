// The models as the scene places them: sizes, centres and orientation of the numerals, the
// hands and the rod, and the butterflies' skinning.
#include <gtest/gtest.h>

#include <cmath>

#include "media_file_checker.h"
#include "world_media_test_support.h"

namespace {

float Extent(const checker::Emd& e, int axis) {
  return axis == 0 ? e.max.x - e.min.x : axis == 1 ? e.max.y - e.min.y : e.max.z - e.min.z;
}

TEST(NumeralModels, fit_to_three_units_at_scale_one_and_keep_two_digit_hours_apart) {
  for (int d = 0; d <= 9; ++d) {
    SCOPED_TRACE(d);
    const checker::Emd e = checker::ReadEmd(WorldFile("453/Models/" + std::to_string(d) + ".EMD"));
    ASSERT_EQ(e.meshes.size(), 1u);
    EXPECT_EQ(e.meshes[0].name, "Text01");
    // The scene fits the y extent to 3.0: the model is built 3 thick, so it keeps its size.
    EXPECT_NEAR(Extent(e, 1), 3.0f, 1e-5f);
    // Box centred on the origin (the fit centres it anyway; the design places it there).
    EXPECT_NEAR(e.min.x + e.max.x, 0, 1e-3f);
    EXPECT_NEAR(e.min.z + e.max.z, 0, 1e-3f);
    // About 24 units tall along z, narrow enough that digits 18 apart leave a gap.
    EXPECT_GT(Extent(e, 2), 22.5f);
    EXPECT_LT(Extent(e, 2), 25.0f);
    EXPECT_LT(Extent(e, 0), 16.0f);
    const float aspect = Extent(e, 0) / Extent(e, 2);
    EXPECT_GT(aspect, 0.4f);
    EXPECT_LT(aspect, 0.7f);
  }
}

TEST(NumeralModels, lie_with_their_top_towards_minus_z_reading_towards_minus_x) {
  // The 7: its bar is the glyph's top and its stem ends at the lower left of the glyph.
  const checker::Emd e = checker::ReadEmd(WorldFile("453/Models/7.EMD"));
  const float band = (e.max.z - e.min.z) * 0.12f;
  float topMin = 1e9f, topMax = -1e9f, bottomSum = 0;
  int bottomCount = 0;
  for (const auto& v : e.meshes[0].vertices) {
    if (v.position.z < e.min.z + band) {
      topMin = std::min(topMin, v.position.x);
      topMax = std::max(topMax, v.position.x);
    }
    if (v.position.z > e.max.z - band) {
      bottomSum += v.position.x;
      ++bottomCount;
    }
  }
  EXPECT_GT(topMax - topMin, 0.8f * (e.max.x - e.min.x));  // the bar spans the glyph
  ASSERT_GT(bottomCount, 0);
  EXPECT_GT(bottomSum / static_cast<float>(bottomCount), 0.0f);  // the glyph's left is +x
  // The top face looks up: every normal of a vertex on the top is +y or lies in the xz plane.
  for (const auto& v : e.meshes[0].vertices)
    for (const auto& n : v.normals) EXPECT_TRUE(std::fabs(n.y) < 1e-6f || std::fabs(std::fabs(n.y) - 1) < 1e-6f);
}

TEST(HandModels, turn_about_their_pivot_and_fit_to_the_scene_heights) {
  struct Case {
    const char* file;
    float thickness;
    float minReach, maxReach;
  };
  // The hour hand must stop short of the 6 (56 units along the face from the pivot, its glyph
  // reaching 12 towards the pivot); the long hands may pass over it.
  const Case cases[] = {{"SecArrow.emd", 0.6f, 55, 75}, {"MinArrow.emd", 0.15f, 50, 70}, {"HourArrow.emd", 0.17f, 30, 44}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const checker::Emd e = checker::ReadEmd(WorldFile(std::string("453/Models/") + c.file));
    EXPECT_NEAR(Extent(e, 1), c.thickness, 1e-5f);
    // The box centre is the pivot: balanced along z and across x.
    EXPECT_NEAR(e.min.z + e.max.z, 0, 1e-3f);
    EXPECT_NEAR(e.min.x + e.max.x, 0, 1e-3f);
    const float reach = -e.min.z;
    EXPECT_GE(reach, c.minReach);
    EXPECT_LE(reach, c.maxReach);
    // The pointer ends in a point on the axis at -z; the counter-arm ends in a round weight.
    float widest = 0;
    int nearTail = 0;
    for (const auto& v : e.meshes[0].vertices) {
      widest = std::max(widest, std::fabs(v.position.x));
      if (v.position.z == e.min.z) {
        EXPECT_NEAR(v.position.x, 0, 1e-4f);
      }
      if (v.position.z > e.max.z - 1.0f) ++nearTail;
    }
    EXPECT_GE(nearTail, 6);
    EXPECT_GT(reach / (2 * widest), 4.0f);  // slender
  }
}

TEST(RodModel, stands_along_y_at_the_fitted_height) {
  const checker::Emd e = checker::ReadEmd(WorldFile("453/Models/Rod.emd"));
  EXPECT_NEAR(Extent(e, 1), 14.5f, 1e-4f);
  EXPECT_NEAR(e.min.y + e.max.y, 0, 1e-4f);
  EXPECT_LT(Extent(e, 0), 7.0f);
  EXPECT_NEAR(Extent(e, 0), Extent(e, 2), 0.05f);
}

// Row-vector rotation of a unit quaternion, written out here on its own.
checker::V3 Rotate(const std::array<float, 4>& q, checker::V3 p) {
  const float x = q[0], y = q[1], z = q[2], w = q[3];
  const float m[3][3] = {{1 - 2 * (y * y + z * z), 2 * (x * y + z * w), 2 * (x * z - y * w)},
                         {2 * (x * y - z * w), 1 - 2 * (x * x + z * z), 2 * (y * z + x * w)},
                         {2 * (x * z + y * w), 2 * (y * z - x * w), 1 - 2 * (x * x + y * y)}};
  return {p.x * m[0][0] + p.y * m[1][0] + p.z * m[2][0], p.x * m[0][1] + p.y * m[1][1] + p.z * m[2][1],
          p.x * m[0][2] + p.y * m[1][2] + p.z * m[2][2]};
}

TEST(ButterflyModels, two_wings_each_skinned_to_one_bone_with_weight_one) {
  const checker::Esa esa = checker::ReadEsa(WorldFile("453/Models/butterfly.ESA"), 3);
  for (int v = 1; v <= 8; ++v) {
    const std::string path = v == 1 ? "453/Models/butterfly.EMD" : "453/Models/butterfly" + std::to_string(v) + ".EMD";
    SCOPED_TRACE(path);
    const checker::Emd e = checker::ReadEmd(WorldFile(path));
    ASSERT_EQ(e.bones.size(), 3u);
    EXPECT_EQ(e.bones[0], (std::pair<std::string, std::int32_t>{"Bone01", -1}));
    EXPECT_EQ(e.bones[1], (std::pair<std::string, std::int32_t>{"Bone02", 0}));
    EXPECT_EQ(e.bones[2], (std::pair<std::string, std::int32_t>{"Bone03", 0}));
    ASSERT_EQ(e.textures.size(), 1u);
    EXPECT_EQ(e.textures[0], "butterfly" + std::to_string(v) + ".tga");  // alpha: the groups draw transparent
    ASSERT_EQ(e.meshes.size(), 2u);
    for (int m = 0; m < 2; ++m) {
      const auto& mesh = e.meshes[static_cast<std::size_t>(m)];
      EXPECT_EQ(mesh.name, m == 0 ? "Box01" : "Box02");
      ASSERT_EQ(mesh.vertices.size(), 8u);
      const int bone = m == 0 ? 1 : 2;
      for (const auto& vx : mesh.vertices) {
        ASSERT_EQ(vx.weights.size(), 1u);
        EXPECT_EQ(vx.weights[0].bone, bone);
        EXPECT_EQ(vx.weights[0].weight, 1.0f);
        // The stored position is the first key's pose of the bone-space vector.
        const auto& key = esa.bones[static_cast<std::size_t>(bone)];
        const checker::V3 r = Rotate(key.rotations[0].second, vx.weights[0].vector);
        EXPECT_NEAR(vx.position.x, r.x + key.positions[0].second.x, 1e-4f);
        EXPECT_NEAR(vx.position.y, r.y + key.positions[0].second.y, 1e-4f);
        EXPECT_NEAR(vx.position.z, r.z + key.positions[0].second.z, 1e-4f);
        for (const auto& nw : vx.normalWeights) {
          ASSERT_EQ(nw.size(), 1u);
          EXPECT_EQ(nw[0].bone, bone);
        }
      }
    }
    // The rest pose gives the object map's heights (2.35..3.1) a scale near 1.
    EXPECT_GT(Extent(e, 1), 2.0f);
    EXPECT_LT(Extent(e, 1), 3.5f);
  }
}

TEST(ButterflyAnimation, six_keys_per_bone_that_close_the_loop) {
  const checker::Esa esa = checker::ReadEsa(WorldFile("453/Models/butterfly.ESA"), 3);
  EXPECT_EQ(esa.length, 466);
  EXPECT_EQ(esa.interval, 100);
  const int times[6] = {0, 100, 200, 300, 400, 466};
  float swing = 0;
  for (const auto& bone : esa.bones) {
    ASSERT_EQ(bone.positions.size(), 6u);
    ASSERT_EQ(bone.rotations.size(), 6u);
    for (int k = 0; k < 6; ++k) {
      EXPECT_EQ(bone.positions[static_cast<std::size_t>(k)].first, times[k]);
      EXPECT_EQ(bone.rotations[static_cast<std::size_t>(k)].first, times[k]);
      const auto& q = bone.rotations[static_cast<std::size_t>(k)].second;
      EXPECT_NEAR(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3], 1.0f, 1e-5f);
      swing = std::max(swing, std::fabs(q[0]));
    }
    // Wrapping from 466 to 0 does not jump.
    EXPECT_EQ(bone.rotations[5].second, bone.rotations[0].second);
    EXPECT_FLOAT_EQ(bone.positions[5].second.y, bone.positions[0].second.y);
  }
  EXPECT_GT(swing, 0.3f);  // the wings really flap
}

}  // namespace

namespace {

TEST(SceneryModels, the_hedge_cube_is_eight_corners_and_twelve_triangles) {
  const checker::Emd e = checker::ReadEmd(WorldFile("453/Models/kub.EMD"));
  ASSERT_EQ(e.meshes.size(), 1u);
  EXPECT_EQ(e.meshes[0].name, "Box01");
  EXPECT_EQ(e.textures, std::vector<std::string>{"grass1e_1.jpg"});
  ASSERT_EQ(e.meshes[0].vertices.size(), 8u);
  for (const auto& v : e.meshes[0].vertices) EXPECT_EQ(v.normals.size(), 3u);
  ASSERT_EQ(e.meshes[0].groups.size(), 1u);
  EXPECT_EQ(e.meshes[0].groups[0].vertices.size(), 12u);
  EXPECT_FLOAT_EQ(Extent(e, 1), 8.0f);  // the object map fits it to 8
}

}  // namespace
