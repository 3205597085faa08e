// Every generated world file reads back to its end with the counts the scene expects, and
// generation is repeatable byte for byte.
#include <gtest/gtest.h>

#include <set>

#include "media_file_checker.h"
#include "world/glyph_outline.h"
#include "world/world_media.h"
#include "world/camera_tracks.h"
#include "world_media_test_support.h"

namespace {

TEST(WorldFiles, every_entry_the_scene_extracts_is_produced) {
  std::set<std::string> want{"453/Data/Land.eld", "453/Data/Grass.egr", "453/Data/Map.emp", "453/Data/Cam_Tracks.evd",
                             "453/Models/SecArrow.emd", "453/Models/MinArrow.emd", "453/Models/HourArrow.emd",
                             "453/Models/Rod.emd", "453/Models/kub.EMD", "453/Models/house.EMD", "453/Models/dial.EMD",
                             "453/Models/butterfly.EMD", "453/Models/butterfly.ESA", "453/shaders/grass.vsh"};
  for (int d = 0; d <= 9; ++d) want.insert("453/Models/" + std::to_string(d) + ".EMD");
  for (int v = 2; v <= 8; ++v) want.insert("453/Models/butterfly" + std::to_string(v) + ".EMD");
  std::set<std::string> got;
  for (const auto& [path, bytes] : WorldFiles()) {
    got.insert(path);
    EXPECT_FALSE(bytes.empty()) << path;
  }
  EXPECT_EQ(got, want);
}

TEST(WorldFiles, every_model_reads_back_to_its_end) {
  for (const auto& [path, bytes] : WorldFiles()) {
    if (!path.ends_with(".EMD") && !path.ends_with(".emd")) continue;
    SCOPED_TRACE(path);
    checker::Emd emd;
    ASSERT_NO_THROW(emd = checker::ReadEmd(bytes));
    EXPECT_FALSE(emd.meshes.empty());
    for (const auto& mesh : emd.meshes) {
      EXPECT_FALSE(mesh.vertices.empty());
      std::size_t faces = 0;
      for (const auto& g : mesh.groups) {
        EXPECT_GE(g.material, 0);  // every group is drawn with a material and its texture
        faces += g.vertices.size();
      }
      EXPECT_GT(faces, 0u);
    }
    for (const std::string& texture : emd.textures) EXPECT_FALSE(texture.empty());
  }
}

TEST(WorldFiles, data_files_read_back_with_the_scene_counts) {
  const checker::Eld eld = checker::ReadEld(WorldFile("453/Data/Land.eld"));
  EXPECT_EQ(eld.layers, (std::vector<std::string>{"hill_ground1.jpg", "grass1e_1.jpg", "grass_hill6.jpg", "grass_hill1.jpg",
                                                  "grass_islend1b.jpg", "detail_sand_gk06.jpg"}));
  EXPECT_EQ(eld.countX, 60);
  EXPECT_EQ(eld.countZ, 60);
  EXPECT_EQ(eld.sizeX, 400);
  EXPECT_EQ(WorldFile("453/Data/Land.eld").size(), 57723u);

  EXPECT_EQ(checker::ReadEgr(WorldFile("453/Data/Grass.egr"), 60).size(), 3600u);

  const checker::Emp emp = checker::ReadEmp(WorldFile("453/Data/Map.emp"));
  ASSERT_EQ(emp.models.size(), 12u);
  EXPECT_EQ(emp.objects.size(), 11u);
  const char* models[12] = {"kub.EMD", "house.EMD", "butterfly.EMD", "butterfly2.EMD", "butterfly4.EMD", "butterfly6.EMD",
                            "butterfly7.EMD", "butterfly8.EMD", "butterfly3.EMD", "butterfly5.EMD", "1.EMD", "dial.EMD"};
  for (int i = 0; i < 12; ++i) {
    EXPECT_EQ(emp.models[static_cast<std::size_t>(i)].first, models[i]);
    EXPECT_EQ(emp.models[static_cast<std::size_t>(i)].second, i >= 2 && i <= 9 ? "butterfly.ESA" : "none");
  }

  const checker::Evd evd = checker::ReadEvd(WorldFile("453/Data/Cam_Tracks.evd"));
  EXPECT_EQ(evd.tracks.size(), 22u);

  const checker::Esa esa = checker::ReadEsa(WorldFile("453/Models/butterfly.ESA"), 3);
  EXPECT_EQ(esa.bones.size(), 3u);
  EXPECT_EQ(WorldFile("453/Models/butterfly.ESA").size(), 686u);
}

TEST(WorldFiles, the_project_track_loader_takes_the_tracks_whole) {
  const auto& bytes = WorldFile("453/Data/Cam_Tracks.evd");
  auto set = std::make_unique<CameraTrackSet>();
  ASSERT_EQ(set->LoadTracks(nullptr, "Data/Cam_Tracks.evd", bytes.data(), bytes.size()), 0);
  EXPECT_EQ(set->trackCount, 22);
  for (int t = 0; t < 22; ++t) {
    EXPECT_GE(set->tracks[t].segmentCount, 1) << t;
    EXPECT_EQ(set->tracks[t].objectPath, t < 5 ? 1 : 0) << t;
  }
}

TEST(WorldFiles, generation_is_repeatable_byte_for_byte) {
  const auto again = mediagen::world::BuildWorldMedia(mediagen::world::kNumeralFontPath);
  ASSERT_EQ(again.size(), WorldFiles().size());
  for (const auto& f : again) EXPECT_TRUE(f.bytes == WorldFile(f.path)) << f.path;
}

}  // namespace
