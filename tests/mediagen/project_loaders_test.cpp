// The generated world read by the project's own loaders on a recording device: every model
// loads, the scene's fits give the designed sizes, the butterflies animate, and the terrain's
// height query puts the numerals on the face plane.
#include <gtest/gtest.h>

#if __has_include("support/recording_device.h")
#include <cmath>
#include <memory>

#include "support/recording_device.h"
#include "world/emd_model.h"
#include "world/terrain_map.h"
#include "world_media_test_support.h"

namespace {

std::unique_ptr<EmdModel> LoadModel(const std::string& path) {
  const auto& bytes = WorldFile(path);
  auto model = std::make_unique<EmdModel>();
  EXPECT_EQ(model->Load(path.c_str(), bytes.data(), bytes.size()), 0) << path;
  return model;
}

TEST(ProjectLoaders, every_model_loads_and_fits_at_scale_one) {
  RecordingDevice dev;
  struct Case {
    const char* path;
    float fit;
  };
  const Case cases[] = {{"453/Models/0.EMD", 3.0f},        {"453/Models/8.EMD", 3.0f},        {"453/Models/SecArrow.emd", 0.6f},
                        {"453/Models/MinArrow.emd", 0.15f}, {"453/Models/HourArrow.emd", 0.17f}, {"453/Models/Rod.emd", 14.5f},
                        {"453/Models/dial.EMD", 1.2f},     {"453/Models/house.EMD", 14.0f},   {"453/Models/kub.EMD", 8.0f}};
  for (const Case& c : cases) {
    auto m = LoadModel(c.path);
    EXPECT_GT(m->meshCount, 0) << c.path;
    EXPECT_NEAR(m->FitToHeight(c.fit), 1.0f, 1e-4f) << c.path;
  }
}

TEST(ProjectLoaders, butterflies_animate_with_their_keys) {
  RecordingDevice dev;
  auto m = LoadModel("453/Models/butterfly3.EMD");
  EXPECT_EQ(m->boneCount, 3);
  const auto& esa = WorldFile("453/Models/butterfly.ESA");
  ASSERT_EQ(m->LoadAnimation("Models\\butterfly.ESA", esa.data(), esa.size()), 0);
  EXPECT_TRUE(m->hasAnimation);
  EXPECT_EQ(m->animationLength, 466);
  EXPECT_EQ(m->keyInterval, 100);
  m->Animate(466.5f);
  EXPECT_NEAR(m->animationTime, 0.5f, 1e-4f);
}

TEST(ProjectLoaders, terrain_heights_under_the_numerals_follow_the_face_plane) {
  RecordingDevice dev;
  const auto& bytes = WorldFile("453/Data/Land.eld");
  TerrainMap land;
  ASSERT_EQ(land.Load(dev.device, "Data\\Land.eld", bytes.data(), bytes.size()), 0);
  EXPECT_EQ(land.layerCount, 7);
  const float slope = std::tan(27.4f * 3.14159265f / 180);
  const float spots[][2] = {{-52.0f, -105.0f}, {-107.1f, -26.2f}, {0.0f, 65.13f}, {107.1f, -26.2f}, {-9.0f, -115.0f}};
  for (const auto& s : spots) {
    float y = 70.0f;
    land.HeightAt(s[0], y, s[1], 0);
    EXPECT_NEAR(y, 66.5f + (15 - s[1]) * slope + 0.075f, 2e-3f) << s[0] << "," << s[1];
  }
}

}  // namespace
#endif
