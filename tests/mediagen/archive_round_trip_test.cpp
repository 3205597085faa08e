// The world files packed as the build packs archive 453 and extracted again by the project's
// archive reader under the names the scene asks for (in its own spelling and letter case).
#include <gtest/gtest.h>

#ifdef MEDIAGEN_HAVE_PACKER
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "media/archive_reader.h"
#include "media/resource_view.h"
#include "packing/media_tree_packer.h"
#include "world_media_test_support.h"

namespace {

namespace fs = std::filesystem;

class PackedWorld : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    folder_ = new fs::path(fs::temp_directory_path() / ("mediagen_pack_" + std::to_string(::getpid())));
    for (const auto& [path, bytes] : WorldFiles()) {
      const fs::path file = *folder_ / path;
      fs::create_directories(file.parent_path());
      std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    archive_ = new std::vector<std::uint8_t>(mediagen::PackMediaTree(*folder_ / "453"));
  }
  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
    delete archive_;
  }
  static std::vector<std::uint8_t> Extract(const char* name) {
    ResourceView view{archive_->data(), static_cast<std::uint32_t>(archive_->size()), 0};
    unsigned char* data = nullptr;
    DWORD size = 0;
    if (ExtractFile(&data, &size, name, view, "pw") != 1) return {};
    std::vector<std::uint8_t> out(data, data + size);
    std::free(data);
    return out;
  }
  static fs::path* folder_;
  static std::vector<std::uint8_t>* archive_;
};
fs::path* PackedWorld::folder_ = nullptr;
std::vector<std::uint8_t>* PackedWorld::archive_ = nullptr;

TEST_F(PackedWorld, the_scene_finds_every_world_entry_under_its_own_spelling) {
  struct Case {
    const char* request;
    const char* stored;
  };
  const Case cases[] = {{"Data/Cam_Tracks.evd", "453/Data/Cam_Tracks.evd"}, {"Data/Land.eld", "453/Data/Land.eld"},
                        {"Data/grass.egr", "453/Data/Grass.egr"},           {"Data/Map.emp", "453/Data/Map.emp"},
                        {"Models\\0.emd", "453/Models/0.EMD"},              {"Models\\9.emd", "453/Models/9.EMD"},
                        {"Models\\SecArrow.emd", "453/Models/SecArrow.emd"}, {"Models\\MinArrow.emd", "453/Models/MinArrow.emd"},
                        {"Models\\HourArrow.emd", "453/Models/HourArrow.emd"}, {"Models\\Rod.emd", "453/Models/Rod.emd"},
                        {"Models\\kub.EMD", "453/Models/kub.EMD"},          {"Models\\butterfly5.EMD", "453/Models/butterfly5.EMD"},
                        {"Models\\butterfly.ESA", "453/Models/butterfly.ESA"}, {"Models\\dial.EMD", "453/Models/dial.EMD"},
                        {"shaders\\grass.vsh", "453/shaders/grass.vsh"}};
  for (const Case& c : cases) EXPECT_EQ(Extract(c.request), WorldFile(c.stored)) << c.request;
}

TEST_F(PackedWorld, folders_come_first_and_the_archive_ends_with_the_last_entry) {
  const std::vector<std::uint8_t>& a = *archive_;
  ASSERT_GT(a.size(), 20u);
  std::size_t at = 20;  // marker and main header
  bool seenFile = false;
  int directories = 0, files = 0;
  while (at + 32 <= a.size()) {
    const unsigned flags = a[at + 3] | (a[at + 4] << 8);
    const unsigned headerSize = a[at + 5] | (a[at + 6] << 8);
    const std::uint32_t packed = a[at + 7] | (a[at + 8] << 8) | (a[at + 9] << 16) | (static_cast<std::uint32_t>(a[at + 10]) << 24);
    EXPECT_EQ(a[at + 2], 0x74);
    EXPECT_EQ(a[at + 25], 0x30);  // stored
    const bool directory = (flags & 0x00E0) == 0x00E0;
    if (directory) {
      EXPECT_FALSE(seenFile) << "a folder after a file";
      ++directories;
    } else {
      seenFile = true;
      ++files;
    }
    at += headerSize + packed;
  }
  EXPECT_EQ(at, a.size());
  EXPECT_EQ(directories, 3);  // Data, Models, shaders
  EXPECT_EQ(files, static_cast<int>(WorldFiles().size()));
}

}  // namespace
#endif
